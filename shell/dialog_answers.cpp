// What each answer of the yes/no dialog does: quitting, the way back to the menu and leaving or resuming a game
// are here; clearing the records and the sending are their screens' own steps.
#include "shell/dialog_answers.h"

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/submission_screens.h"
#include "online/submission.h"
#include "play/game.h"

namespace {
// The fade-out, then the closing screen.
void Quit() {
  ExitMenu.Hide();
  SetScreenState(ssMenuFade);
  Frames.FadeIn = 0;
  Frames.QuitAfterFade = 1;
}

void BackToMenu() {
  iPrintsHide();
  ExitMenu.Hide();
  MainMenu.ShowButtons();
  SetScreenState(ssMainMenu);
  RecordsMenu.Close();
  OptMenu.Close();                   // also stores the settings
  HelpMenu.Close();
  PlayEffect(Scene.ClickSound);
}

void Resume() {
  iPrintsHide();
  ExitMenu.Hide();
  SetScreenState(ssPlaying);
  iSpriteHide(Scene.CursorSprite);
  iSoundVolumeSet(Scene.GameMusic, VolumeFromSetting(Settings.MusicVolume));
  Game.PauseSprite.Hide();
}

void EndGame() {
  Game.PauseSprite.Hide();
  Scene.GameOverPicture.Hide();
  Scene.CongratsPicture.Hide();
  Game.SplashSprite.Hide();
  CheckForRecord();                  // a score for the table is never lost by leaving the game early
  ExitMenu.Hide();
}
}  // namespace

void AnswerQuestion(uint8_t answer) {
  if (answer == 0) return;
  const bool yes = answer == 1;
  switch (ScreenState) {
    case ssQuitConfirm: yes ? Quit() : BackToMenu(); break;
    case ssClearRecordsConfirm: yes ? ClearRecords() : BackToRecords(); break;
    case ssGameMenu: yes ? EndGame() : Resume(); break;
    case ssSubmitOffer:
    case ssSubmitFailed:
      yes ? StartSubmission(RecordInputMenu.NameField, Game.GetScore()) : DeclineSubmission();
      break;
  }
}
