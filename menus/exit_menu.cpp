// The shared yes/no dialog: its frame and two buttons, the lines of each question, keys and pointer. It only
// gives its answer; the shell carries it out.
#include "menus/exit_menu.h"

#include "core/music.h"
#include "core/printed_line.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "menus/menu_pictures.h"
#include "play/game.h"
#include "texts/texts.h"

TExitMenu ExitMenu;

namespace {
const MenuPicture kFrame{3, 0, 1001408, 0, 512, 256, 400, 300, 20, 0, 0, true};
const MenuPicture kYesButton{4, 5, 1001405, 1001404, 200, 100, 195, 300, 21, 30, 20};
const MenuPicture kNoButton{6, 7, 1001407, 1001406, 200, 100, 400, 300, 21, 30, 20};

constexpr iColor4 kBlue{0, 0.5f, 1, 1};
constexpr iColor4 kRed{1, 0, 0, 1};

bool QuestionState(uint8_t state) {
  return state == ssQuitConfirm || state == ssClearRecordsConfirm || state == ssGameMenu ||
         state == ssSubmitOffer || state == ssSubmitFailed;
}
}  // namespace

// The questions; the generator holds every language's lines to the lengths the dialog's layout was made for.
constexpr QuestionLine kQuestionLines[kQuestionLineCount] = {
  {ssQuitConfirm, "print.quit", -5.5f, 1.5f, 0.7f, kBlue},
  {ssGameMenu, "print.leave_game", -5.5f, 1.5f, 0.7f, kBlue},
  {ssSubmitOffer, "print.send.1", -6.7f, 2.5f, 0.6f, kBlue},
  {ssSubmitOffer, "print.send.2", -7.4f, 1.0f, 0.6f, kBlue},
  {ssClearRecordsConfirm, "print.clear_records", -6.6f, 1.5f, 0.7f, kBlue},
  {ssSubmitting, "print.sending", -7.5f, 1.5f, 0.55f, kRed},
  {ssSubmitFailed, "print.send_failed.1", -7.6f, 2.5f, 0.55f, kRed},
  {ssSubmitFailed, "print.send_failed.2", -6.9f, 1.0f, 0.55f, kRed},
};


// ---- TExitMenu ---------------------------------------------------------------------------------------------------

void TExitMenu::Init() {
  Build();
  Selected = 1;
}

void TExitMenu::Build() {
  Shown = false;
  CreateMenuSprite(Frame, kFrame);
  CreateMenuButton(YesButton, kYesButton);
  CreateMenuButton(NoButton, kNoButton);
  // After an engine restart a question still waiting for its answer comes back with its frame and buttons.
  if (QuestionState(ScreenState) || ScreenState == ssSubmitting) Show();
}

void TExitMenu::Show() {
  Shown = true;
  Frame.Show();
  YesButton.Show();
  NoButton.Show();
}

void TExitMenu::Hide() {
  Shown = false;
  Frame.Hide();
  YesButton.Hide();
  NoButton.Hide();
  if (ScreenState == ssSubmitOffer || ScreenState == ssSubmitFailed) {
    Game.HidePlayfield();
    ShowMenuBackdrop();
  }
}

void TExitMenu::Toggle() {
  if (Selected == 1 || Selected == 2) Selected = Selected == 1 ? 2 : 1;
  PlayEffect(Scene.MenuMoveSound);
}

void TExitMenu::Update() {
  if (!QuestionState(ScreenState)) return;
  YesButton.UpdateFade();
  NoButton.UpdateFade();
  Selected == 1 ? YesButton.HoverOn() : YesButton.HoverOff();
  Selected == 2 ? NoButton.HoverOn() : NoButton.HoverOff();
}

void TExitMenu::DrawQuestion() {
  if (!QuestionState(ScreenState) && ScreenState != ssSubmitting) return;
  iPrintsHide();
  for (const QuestionLine& line : kQuestionLines) {
    if (line.State != ScreenState) continue;
    iPrintColorSet(line.Colour.r, line.Colour.g, line.Colour.b, line.Colour.a);
    iPrint(texts::Printed(line.Key).c_str(), iVector2{PrintedLineX(line.Key, line.X, line.Scale, Scene.TextFont), line.Y},
           iVector2{line.Scale, line.Scale}, kQuestionSize, Scene.TextFont);
  }
  iPrintColorSet(1, 1, 1, 1);
}

uint8_t TExitMenu::HandleKeys() {
  if (!QuestionState(ScreenState)) return 0;
  // Every arrow is tested (each test uses up its press); any of them moves the highlight once.
  if (iKeyClick(Key::Up) | iKeyClick(Key::Down) | iKeyClick(Key::Left) | iKeyClick(Key::Right)) Toggle();
  if (iKeyClick(Key::Enter)) return Selected == 1 ? 1 : 2;
  if (iKeyClick(Key::Esc)) return 2;
  return 0;
}

void TExitMenu::PointerMoved(int x, int y) {
  const uint8_t before = Selected;
  if (YesButton.Contains(x, y)) Selected = 1;
  if (NoButton.Contains(x, y)) Selected = 2;
  if (Selected != before) PlayEffect(Scene.MenuMoveSound);
}

uint8_t TExitMenu::PointerClicked(int x, int y) {
  // The button under the pointer answers, whichever one the keys had highlighted.
  if (YesButton.Contains(x, y)) return 1;
  if (NoButton.Contains(x, y)) return 2;
  return 0;
}
