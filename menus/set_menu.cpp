// The level-set panel of "new game".
#include "menus/set_menu.h"

#include <algorithm>

#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/menu_pictures.h"
#include "menus/menu_routes.h"
#include "texts/texts.h"

TSetMenu SetMenu;

namespace {
// The help panel's plain frame, where the records and help panels stand beside the menu.
const MenuPicture kFrame{1, 0, 1000003, 0, 500, 400, 320, 120, 2};

constexpr int kLeft = 352;               // screen pixels: the text's left end
constexpr int kRight = 796;              // and the most it may reach
constexpr int kArrowX = 780;             // the scroll arrows
constexpr int kHeadingY = 150;
constexpr int kFirstRowY = 196;          // the middle of a set's first line
constexpr int kRowPitch = 58;            // one set: two lines
constexpr int kLinePitch = 22;
constexpr float kHeadingScale = 0.5f, kTitleScale = 0.4f, kSmallScale = 0.3f, kSize = 0.2f;

constexpr iColor4 kHeadingColour{0.1f, 0.85f, 1, 1};
constexpr iColor4 kTitleColour{0.35f, 0.75f, 1, 1};
constexpr iColor4 kChosenColour{1, 0.6f, 0.1f, 1};
constexpr iColor4 kDetailColour{0.6f, 0.7f, 0.8f, 1};
constexpr iColor4 kErrorColour{1, 0.3f, 0.25f, 1};
constexpr iColor4 kHintColour{0.45f, 0.9f, 0.55f, 1};

float TextX(int pixelX) { return pixelX / 25.0f - 16.0f; }
float TextY(int pixelY) { return 12.0f - pixelY / 25.0f; }

// The line in the fonts' code, cut with "..." to the width it may take.
std::string Fitted(const std::string& fontText, float scale, float width) {
  if (iPrintWidth(fontText.c_str(), scale, Scene.TextFont) <= width) return fontText;
  std::string cut = fontText;
  while (!cut.empty() && iPrintWidth((cut + "...").c_str(), scale, Scene.TextFont) > width) cut.pop_back();
  return cut + "...";
}

void Print(const std::string& fontText, int x, int y, float scale, const iColor4& colour, int right = kRight) {
  iPrintColorSet(colour.r, colour.g, colour.b, colour.a);
  iPrint(Fitted(fontText, scale, TextX(right) - TextX(x)).c_str(), iVector2{TextX(x), TextY(y)},
         iVector2{scale, scale}, kSize, Scene.TextFont);
}

std::string LevelsText(int count) {
  std::string line = texts::Printed("print.sets.levels");
  const size_t at = line.find('#');
  if (at != std::string::npos) line.replace(at, 1, std::to_string(count));
  return line;
}
}  // namespace

void TSetMenu::Build() {
  CreateMenuSprite(Frame, kFrame);
  if (Shown) Frame.Show();
}

void TSetMenu::Open(std::vector<LevelSetEntry> sets) {
  Sets = std::move(sets);
  Shown = true;
  Chosen = std::clamp(Chosen, 0, static_cast<int>(Sets.size()) - 1);
  // The set last played is offered first.
  for (size_t i = 0; i < Sets.size(); ++i)
    if (Sets[i].Folder == PlayedLevelSet().Folder) Chosen = static_cast<int>(i);
  Top = std::clamp(Chosen - kSetRowsShown + 1, 0, std::max(0, static_cast<int>(Sets.size()) - kSetRowsShown));
  Frame.Show();
  SetScreenState(ssChooseSet);
}

void TSetMenu::Close() {
  if (!Shown) return;
  Shown = false;
  Frame.Hide();
  iPrintsHide();
}

void TSetMenu::Update() {
  if (!Shown || ScreenState != ssChooseSet) return;
  iPrintsHide();
  Print(texts::Printed("print.sets.title"), kLeft, kHeadingY, kHeadingScale, kHeadingColour);
  for (int row = 0; row < kSetRowsShown && Top + row < static_cast<int>(Sets.size()); ++row) {
    const LevelSetEntry& set = Sets[Top + row];
    const int y = kFirstRowY + row * kRowPitch;
    const bool chosen = Top + row == Chosen;
    std::string title = (chosen ? "> " : "  ") + texts::ToFontCode(set.Title);
    Print(title, kLeft, y, kTitleScale, chosen ? kChosenColour : kTitleColour, kArrowX - 6);   // clear of the arrows
    std::string detail;
    if (!set.Error.empty()) {
      // The error on two lines: as many words as fit on the first, the rest (cut if need be) below.
      const std::string error = "  " + texts::ToFontCode(set.Error);
      const float width = TextX(kRight) - TextX(kLeft);
      size_t split = error.size();
      while (iPrintWidth(error.substr(0, split).c_str(), kSmallScale, Scene.TextFont) > width) {
        const size_t space = error.rfind(' ', split - 1);
        if (space == std::string::npos || space <= 2) break;
        split = space;
      }
      Print(error.substr(0, split), kLeft, y + kLinePitch, kSmallScale, kErrorColour);
      if (split < error.size()) Print("  " + error.substr(split + 1), kLeft, y + kLinePitch + 16, kSmallScale, kErrorColour);
      continue;
    }
    if (set.LevelCount > 0) detail = LevelsText(set.LevelCount);
    if (!set.Author.empty()) detail += (detail.empty() ? "" : ", ") + texts::ToFontCode(set.Author);
    if (!set.Description.empty()) detail += (detail.empty() ? "" : ". ") + texts::ToFontCode(set.Description);
    Print("  " + detail, kLeft, y + kLinePitch, kSmallScale, kDetailColour);
  }
  // Arrows beside the first and last rows when the list goes on above or below.
  if (Top > 0) Print("^", kArrowX, kFirstRowY, kTitleScale, kHintColour);
  if (Top + kSetRowsShown < static_cast<int>(Sets.size()))
    Print("v", kArrowX, kFirstRowY + (kSetRowsShown - 1) * kRowPitch, kTitleScale, kHintColour);
  Print(texts::Printed("print.sets.hint"), kLeft, kFirstRowY + kSetRowsShown * kRowPitch - 8, kSmallScale,
        kHintColour);
  iPrintColorSet(1, 1, 1, 1);
}

void TSetMenu::Move(int by) {
  const int before = Chosen;
  Chosen = std::clamp(Chosen + by, 0, static_cast<int>(Sets.size()) - 1);
  if (Chosen < Top) Top = Chosen;
  if (Chosen >= Top + kSetRowsShown) Top = Chosen - kSetRowsShown + 1;
  if (Chosen != before) PlayEffect(Scene.MenuMoveSound);
}

void TSetMenu::HandleKeys() {
  if (iKeyClick(Key::Up)) Move(-1);
  if (iKeyClick(Key::Down)) Move(1);
  if (iKeyClick(Key::Enter) | iKeyClick(Key::Space)) {
    Start(Chosen);
  } else if (iKeyClick(Key::Esc)) {
    Close();
    SetScreenState(ssMainMenu);
    PlayEffect(Scene.ClickSound);
  }
}

int TSetMenu::RowAt(int x, int y) const {
  if (x < kLeft - 10 || x > kRight) return -1;
  const int top = kFirstRowY - kLinePitch / 2 - 4;
  if (y < top) return -1;
  const int row = (y - top) / kRowPitch;
  if (row >= kSetRowsShown || Top + row >= static_cast<int>(Sets.size())) return -1;
  return Top + row;
}

void TSetMenu::PointerMoved(int x, int y) {
  const int row = RowAt(x, y);
  if (row >= 0 && row != Chosen) {
    Chosen = row;
    PlayEffect(Scene.MenuMoveSound);
  }
}

void TSetMenu::PointerClicked(int x, int y) {
  const int row = RowAt(x, y);
  if (row >= 0) {
    Start(row);
  } else if (x < kFrame.X) {
    // A click beside the panel, on the menu's side, leaves it as Esc does.
    Close();
    SetScreenState(ssMainMenu);
    PlayEffect(Scene.ClickSound);
  }
}

void TSetMenu::Start(int index) {
  if (index < 0 || index >= static_cast<int>(Sets.size())) return;
  Chosen = index;
  LevelSetEntry& set = Sets[index];
  if (set.BuiltIn()) {
    PlayBuiltInLevels();
  } else if (!set.Error.empty() || !PlayLevelSet(set.Path, set)) {
    PlayEffect(Scene.MenuMoveSound);         // it cannot be played: its error stays on the panel
    return;
  }
  RememberLevelSet(set.Folder);
  Close();
  SetScreenState(ssMainMenu);
  StartGameFromPanel();
}
