// The records panel: its pictures and slide, the ten lines of the table, keys and pointer, and the clearing
// of the table.
#include "menus/records_menu.h"

#include <string>

#include "core/level_sets.h"
#include "core/music.h"
#include "core/replay_store.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/file_formats.h"
#include "menus/exit_menu.h"
#include "menus/font_text.h"
#include "menus/menu_pictures.h"
#include "menus/menu_routes.h"
#include "online/submission.h"
#include "texts/texts.h"

TRecordsMenu RecordsMenu;

namespace {
const MenuPicture kFrame{2, 0, 1000002, 0, 500, 400, 320, 120, 2};
const MenuPicture kTitle{40, 0, 1001423, 0, 400, 100, 375, 75, 2};
const MenuPicture kClearButton{20, 21, 1001437, 1001436, 250, 150, 340, 425, 2, 40, 30};
const MenuPicture kOnlineButton{22, 23, 1001439, 1001438, 250, 150, 565, 425, 2, 40, 30};

constexpr float kLineSize = 0.2f;
constexpr iColor4 kLineColour{0, 0, 1, 1};
constexpr iColor4 kWatchableColour{0, 0.45f, 0.15f, 1};   // a row with a replay
constexpr iColor4 kChosenColour{0.85f, 0.2f, 0, 1};       // the row that Space or a click would play
constexpr iColor4 kHintColour{0.45f, 0.9f, 0.55f, 1};     // on the panel's dark ground
constexpr long double kRowHeight = 1.048L;                  // text space
constexpr int kRowLeft = 470;                               // screen pixels: the rows' hit box, left edge
constexpr FontText kReplayMark = Cp866(u8" >");

WatchRoute watchRoute = nullptr;

void PrintTable(const TRecordsMenu& m) {
  iPrintsHide();
  for (int i = 1; i <= 10; ++i) {
    const RecordEntry& entry = Records.Entries[i - 1];
    const TextPlace place = RecordLinePlace(i, m.Slide);
    const bool watchable = !m.ReplayFiles[i - 1].empty();
    const iColor4 colour = !watchable ? kLineColour : i == m.Row ? kChosenColour : kWatchableColour;
    iPrintColorSet(colour.r, colour.g, colour.b, colour.a);
    const float x = static_cast<float>(place.X), y = static_cast<float>(place.Y);
    const std::string name = entry.Name.Text(), score = std::to_string(entry.Score);
    const float scoreWidth = iPrintWidth(score.c_str(), kRecordLineScale, Scene.TextFont);
    const float scoreX = x + kRecordScoreRight - scoreWidth;
    const float nameRoom = scoreX - kRecordColumnGap - x;
    const float nameWidth = iPrintWidth(name.c_str(), kRecordLineScale, Scene.TextFont);
    const float nameScale = nameWidth > nameRoom ? kRecordLineScale * nameRoom / nameWidth : kRecordLineScale;
    iPrint(name.c_str(), iVector2{x, y}, iVector2{nameScale, kRecordLineScale}, kLineSize, Scene.TextFont);
    iPrint(score.c_str(), iVector2{scoreX, y}, iVector2{kRecordLineScale, kRecordLineScale}, kLineSize, Scene.TextFont);
    if (watchable)                   // the mark stands after the score column, so the scores still end together
      iPrint(kReplayMark.CStr(), iVector2{scoreX + scoreWidth, y}, iVector2{kRecordLineScale, kRecordLineScale},
             kLineSize, Scene.TextFont);
  }
  if (!RecordsSetFolder().empty()) {
    // A player's set has a table of its own: its title above the rows.
    const TextPlace place = RecordLinePlace(0, m.Slide);
    std::string title = texts::ToFontCode(PlayedLevelSet().Title);
    while (!title.empty() && iPrintWidth(title.c_str(), 0.35f, Scene.TextFont) > 11.5f) title.pop_back();
    iPrintColorSet(kHintColour.r, kHintColour.g, kHintColour.b, kHintColour.a);
    iPrint(title.c_str(), iVector2{static_cast<float>(place.X), static_cast<float>(place.Y + 0.1L)},
           iVector2{0.35f, 0.35f}, kLineSize, Scene.TextFont);
  }
  if (m.AnyReplay()) {
    const TextPlace place = RecordLinePlace(11, m.Slide);
    iPrintColorSet(kHintColour.r, kHintColour.g, kHintColour.b, kHintColour.a);
    iPrint(texts::Printed("print.records.watch_hint").c_str(), iVector2{static_cast<float>(place.X), static_cast<float>(place.Y + 0.2L)},
           iVector2{0.3f, 0.3f}, kLineSize, Scene.TextFont);
  }
  iPrintColorSet(1, 1, 1, 1);
}
}  // namespace

// ---- Rules -----------------------------------------------------------------------------------------------------

TextPlace RecordLinePlace(int line, int32_t slide) {
  return {SlideTextOffset(slide) + 3.5L, 4.5L - 1.048L * line};
}

// ---- TRecordsMenu ----------------------------------------------------------------------------------------------

void TRecordsMenu::Init() {
  Build();
  Selected = 1;
}

void TRecordsMenu::Build() {
  Shown = false;                     // an engine restart brings the panel back closed
  Slide = 0;
  CreateMenuSprite(Frame, kFrame);
  CreateMenuSprite(Title, kTitle);
  CreateMenuButton(ClearButton, kClearButton);
  CreateMenuButton(OnlineButton, kOnlineButton);
  Frame.Show();
  Title.Show();
  ClearButton.Show();
  OnlineButton.Show();
  Slides.Clear();
  Slides.Add(Frame);
  Slides.Add(Title);
  Slides.Add(ClearButton);
  Slides.Add(OnlineButton);
  Slides.Place(Slide);
  if (ScreenState == ssRecords) Open();   // after an engine restart the panel the player was in slides back in
}

void TRecordsMenu::Open() {
  Shown = true;
  Slide = 1;
  // Replays are kept for the built-in set's table only.
  ReplayFiles = RecordsSetFolder().empty() ? RecordReplayFiles(Records) : std::array<std::string, 10>{};
  if (Row != 0 && ReplayFiles[Row - 1].empty()) Row = 0;
}

bool TRecordsMenu::AnyReplay() const {
  for (const std::string& file : ReplayFiles)
    if (!file.empty()) return true;
  return false;
}

void TRecordsMenu::MoveRow(bool down) {
  // From the chosen row (or from beyond the end the key comes from) to the next row with a replay.
  for (int row = Row == 0 ? (down ? 1 : 10) : Row + (down ? 1 : -1); row >= 1 && row <= 10; row += down ? 1 : -1) {
    if (ReplayFiles[row - 1].empty()) continue;
    Row = row;
    PlayEffect(Scene.MenuMoveSound);
    return;
  }
}

void TRecordsMenu::WatchRow(int row) {
  if (row < 1 || row > 10 || ReplayFiles[row - 1].empty() || !watchRoute) return;
  Row = row;
  PlayEffect(Scene.ClickSound);
  const RecordEntry& entry = Records.Entries[row - 1];
  if (!watchRoute(ReplayFiles[row - 1], entry.Name.Text(), entry.Score)) Open();   // gone meanwhile: read again
}

void SetWatchRoute(WatchRoute route) { watchRoute = route; }

int RecordRowAt(int x, int y) {
  if (x < kRowLeft) return 0;
  for (int row = 1; row <= 10; ++row) {
    const long double centre = (12.0L - RecordLinePlace(row, kSlideIn).Y) * 25.0L;   // text space to pixels
    if (y >= centre - kRowHeight * 12.5L && y < centre + kRowHeight * 12.5L) return row;
  }
  return 0;
}

void TRecordsMenu::Close() {
  Shown = false;
  if (Slide == kSlideIn) Slide = kSlideIn - 1;
}

void TRecordsMenu::MoveSelection(bool right) {
  if (right && Selected == 1) Selected = 2;
  if (!right && Selected == 2) Selected = 1;
  PlayEffect(Scene.MenuMoveSound);         // in every case, even at the end of the row
}

void TRecordsMenu::AskClear() {
  iPrintsHide();
  Close();
  SetScreenState(ssClearRecordsConfirm);
  ExitMenu.Selected = 2;             // this question always opens on no
  ExitMenu.Show();
  PlayEffect(Scene.ClickSound);
}

void TRecordsMenu::OpenOnlineTable() { OpenLinkFromPanel(OnlineTableAddress()); }

void TRecordsMenu::Leave() {
  Close();
  BackToMainMenu();
  SetScreenState(ssMainMenu);
}

void TRecordsMenu::Update() {
  if (Slide > 0 && Slide < kSlideIn) {
    Slide = NextSlide(Slide, Shown);
    Slides.Place(Slide);
  }
  if (ScreenState != ssRecords) return;
  ClearButton.UpdateFade();
  OnlineButton.UpdateFade();
  Selected == 1 ? ClearButton.HoverOn() : ClearButton.HoverOff();
  Selected == 2 ? OnlineButton.HoverOn() : OnlineButton.HoverOff();
  PrintTable(*this);
}

void TRecordsMenu::HandleKeys() {
  if (iKeyClick(Key::Right)) MoveSelection(true);
  if (iKeyClick(Key::Left)) MoveSelection(false);
  if (iKeyClick(Key::Enter)) Selected == 1 ? AskClear() : OpenOnlineTable();
  if (ScreenState == ssRecords && iKeyClick(Key::Down)) MoveRow(true);
  if (ScreenState == ssRecords && iKeyClick(Key::Up)) MoveRow(false);
  if (ScreenState == ssRecords && iKeyClick(Key::Space)) WatchRow(Row);
  // The state is read again: Enter may have left the panel already.
  if (ScreenState == ssRecords && iKeyClick(Key::Esc)) Leave();
}

void TRecordsMenu::PointerMoved(int x, int y) {
  const uint8_t before = Selected;
  if (ClearButton.Contains(x, y)) {
    Selected = 1;
    ClearButton.HoverOn();
  } else {
    ClearButton.HoverOff();
  }
  if (OnlineButton.Contains(x, y)) {
    Selected = 2;
    OnlineButton.HoverOn();
  } else {
    OnlineButton.HoverOff();
  }
  const int row = RecordRowAt(x, y);
  const bool rowChanged = row != 0 && row != Row && !ReplayFiles[row - 1].empty();
  if (rowChanged) Row = row;
  if (Selected != before || rowChanged) PlayEffect(Scene.MenuMoveSound);
}

void TRecordsMenu::PointerClicked(int x, int y) {
  const int row = RecordRowAt(x, y);
  if (ClearButton.Contains(x, y))
    AskClear();
  else if (OnlineButton.Contains(x, y))
    OpenOnlineTable();
  else if (row != 0 && !ReplayFiles[row - 1].empty())
    WatchRow(row);
}

// ---- The answers to the clear question ---------------------------------------------------------------------

void ClearRecords() {
  // The new table replaces the file in one write: there is never a moment without a records file.
  Records = DefaultRecords();
  SaveRecordsAndTheirReplays();
  iPrintsHide();
  ExitMenu.Hide();
  SetScreenState(ssRecords);
  RecordsMenu.Open();
  PlayEffect(Scene.ClickSound);
}

void BackToRecords() {
  iPrintsHide();
  SetScreenState(ssRecords);
  ExitMenu.Hide();
  RecordsMenu.Open();
  PlayEffect(Scene.ClickSound);
}
