// The records panel: its pictures and slide, the ten lines of the table, keys and pointer, and the clearing
// of the table.
#include "menus/records_menu.h"

#include <string>

#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/file_formats.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_pictures.h"
#include "online/submission.h"

TRecordsMenu RecordsMenu;

namespace {
const MenuPicture kFrame{2, 0, 1000002, 0, 500, 400, 320, 120, 2};
const MenuPicture kTitle{40, 0, 1001423, 0, 400, 100, 375, 75, 2};
const MenuPicture kClearButton{20, 21, 1001437, 1001436, 250, 150, 340, 425, 2, 40, 30};
const MenuPicture kOnlineButton{22, 23, 1001439, 1001438, 250, 150, 565, 425, 2, 40, 30};

constexpr float kLineSize = 0.2f;
constexpr iColor4 kLineColour{0, 0, 1, 1};

void PlaceAll(TRecordsMenu& m) {
  PlaceSlid(m.Frame, m.FrameHome, m.Slide);
  PlaceSlid(m.Title, m.TitleHome, m.Slide);
  PlaceSlid(m.ClearButton.Face, m.ClearFaceHome, m.Slide);
  PlaceSlid(m.ClearButton.Glow, m.ClearGlowHome, m.Slide);
  PlaceSlid(m.OnlineButton.Face, m.OnlineFaceHome, m.Slide);
  PlaceSlid(m.OnlineButton.Glow, m.OnlineGlowHome, m.Slide);
}

void PrintTable(int32_t slide) {
  iPrintsHide();
  iPrintColorSet(kLineColour.r, kLineColour.g, kLineColour.b, kLineColour.a);
  for (int i = 1; i <= 10; ++i) {
    const RecordEntry& entry = Records.Entries[i - 1];
    const TextPlace place = RecordLinePlace(i, slide);
    const float x = static_cast<float>(place.X), y = static_cast<float>(place.Y);
    const std::string name = entry.Name.Text(), score = std::to_string(entry.Score);
    const float scoreX = x + kRecordScoreRight - iPrintWidth(score.c_str(), kRecordLineScale, TextFont);
    const float nameRoom = scoreX - kRecordColumnGap - x;
    const float nameWidth = iPrintWidth(name.c_str(), kRecordLineScale, TextFont);
    const float nameScale = nameWidth > nameRoom ? kRecordLineScale * nameRoom / nameWidth : kRecordLineScale;
    iPrint(name.c_str(), iVector2{x, y}, iVector2{nameScale, kRecordLineScale}, kLineSize, TextFont);
    iPrint(score.c_str(), iVector2{scoreX, y}, iVector2{kRecordLineScale, kRecordLineScale}, kLineSize, TextFont);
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
  FrameHome = ReadHome(Frame);
  TitleHome = ReadHome(Title);
  ClearFaceHome = ReadHome(ClearButton.Face);
  ClearGlowHome = ReadHome(ClearButton.Glow);
  OnlineFaceHome = ReadHome(OnlineButton.Face);
  OnlineGlowHome = ReadHome(OnlineButton.Glow);
  PlaceAll(*this);
  if (ScreenState == ssRecords) Open();   // after an engine restart the panel the player was in slides back in
}

void TRecordsMenu::Open() {
  Shown = true;
  Slide = 1;
}

void TRecordsMenu::Close() {
  Shown = false;
  if (Slide == kSlideIn) Slide = kSlideIn - 1;
}

void TRecordsMenu::MoveSelection(bool right) {
  if (right && Selected == 1) Selected = 2;
  if (!right && Selected == 2) Selected = 1;
  PlayEffect(MenuMoveSound);         // in every case, even at the end of the row
}

void TRecordsMenu::AskClear() {
  iPrintsHide();
  Close();
  SetScreenState(ssClearRecordsConfirm);
  ExitMenu.Selected = 2;             // this question always opens on no
  ExitMenu.Show();
  PlayEffect(ClickSound);
}

void TRecordsMenu::OpenOnlineTable() { OpenLink(OnlineTableAddress()); }

void TRecordsMenu::Leave() {
  Close();
  MainMenu.ShowButtons();
  SetScreenState(ssMainMenu);
}

void TRecordsMenu::Update() {
  if (Slide > 0 && Slide < kSlideIn) {
    Slide = NextSlide(Slide, Shown);
    PlaceAll(*this);
  }
  if (ScreenState != ssRecords) return;
  ClearButton.UpdateFade();
  OnlineButton.UpdateFade();
  Selected == 1 ? ClearButton.HoverOn() : ClearButton.HoverOff();
  Selected == 2 ? OnlineButton.HoverOn() : OnlineButton.HoverOff();
  PrintTable(Slide);
}

void TRecordsMenu::HandleKeys() {
  if (iKeyClick(Key::Right)) MoveSelection(true);
  if (iKeyClick(Key::Left)) MoveSelection(false);
  if (iKeyClick(Key::Enter)) Selected == 1 ? AskClear() : OpenOnlineTable();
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
  if (Selected != before) PlayEffect(MenuMoveSound);
}

void TRecordsMenu::PointerClicked(int x, int y) {
  if (ClearButton.Contains(x, y))
    AskClear();
  else if (OnlineButton.Contains(x, y))
    OpenOnlineTable();
}

// ---- The answers to the clear question ---------------------------------------------------------------------

void ClearRecords() {
  // The new table replaces the file in one write: there is never a moment without a records file.
  Records = DefaultRecords();
  SaveRecords();
  iPrintsHide();
  ExitMenu.Hide();
  SetScreenState(ssRecords);
  RecordsMenu.Open();
  PlayEffect(ClickSound);
}

void BackToRecords() {
  iPrintsHide();
  SetScreenState(ssRecords);
  ExitMenu.Hide();
  RecordsMenu.Open();
  PlayEffect(ClickSound);
}
