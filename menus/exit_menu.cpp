// The shared yes/no dialog. Its frame, buttons and question texts are still to be drawn; the keys and the
// outcomes of the quit and leave-the-game questions already work, so that a game can be left and the program
// quit from the menu.
#include "menus/exit_menu.h"

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "play/game.h"
#include "play/playfield.h"

TExitMenu ExitMenu;

namespace {

void Quit() {
  ExitMenu.Hide();
  ScreenState = ssMenuFade;
  FadeIn = 0;
  QuitAfterFade = 1;
}

void BackToMenu() {
  iPrintsHide();
  ExitMenu.Hide();
  MainMenu.ShowButtons();
  ScreenState = ssMainMenu;
  RecordsMenu.Close();
  OptMenu.Close();
  HelpMenu.Close();
  PlayEffect(ClickSound);
}

void Resume() {
  iPrintsHide();
  ExitMenu.Hide();
  ScreenState = ssPlaying;
  iSpriteHide(CursorSprite);
  iSoundVolumeSet(GameMusic, VolumeFromSetting(Settings.MusicVolume));
  Game.PauseSprite.Hide();
}

void EndGame() {
  Game.PauseSprite.Hide();
  GameOverPicture.Hide();
  CongratsPicture.Hide();
  Game.SplashSprite.Hide();
  CheckForRecord();
  ExitMenu.Hide();
}

void BackToRecords() {
  iPrintsHide();
  ScreenState = ssRecords;
  ExitMenu.Hide();
  RecordsMenu.Open();
  PlayEffect(ClickSound);
}

bool DialogState(uint8_t state) {
  return state == ssQuitConfirm || state == ssClearRecordsConfirm || state == ssGameMenu ||
         state == ssSubmitOffer || state == ssSubmitFailed;
}
}  // namespace

void TExitMenu::Init() {
  Build();
  Selected = 1;
}
void TExitMenu::Build() { Shown = false; }
void TExitMenu::Show() { Shown = true; }

void TExitMenu::Hide() {
  Shown = false;
  if (ScreenState == ssSubmitOffer || ScreenState == ssSubmitFailed) {
    HidePlayfield();
    ShowMenuBackdrop();
  }
}

void TExitMenu::Toggle() {
  if (Selected == 1 || Selected == 2) Selected = Selected == 1 ? 2 : 1;
  PlayEffect(MenuMoveSound);
}

void TExitMenu::Update() {}
void TExitMenu::DrawQuestion() {}

void TExitMenu::HandleKeys() {
  if (!DialogState(ScreenState)) return;
  bool toggle = false;
  for (int key : {Key::Up, Key::Down, Key::Left, Key::Right})
    if (iKeyClick(key)) toggle = true;
  if (toggle) Toggle();
  if (iKeyClick(Key::Enter))
    Choose(Selected);
  else if (iKeyClick(Key::Esc))
    Choose(2);
}

void TExitMenu::PointerMoved(int, int) {}
void TExitMenu::PointerClicked(int, int) {}

void TExitMenu::Choose(uint8_t choice) {
  const bool yes = choice == 1;
  switch (ScreenState) {
    case ssQuitConfirm: yes ? Quit() : BackToMenu(); break;
    case ssGameMenu: yes ? EndGame() : Resume(); break;
    // Clearing the records and sending a score come with their panels; until then both answers go back.
    case ssClearRecordsConfirm: BackToRecords(); break;
    case ssSubmitOffer:
    case ssSubmitFailed: BackToRecords(); break;
  }
}
