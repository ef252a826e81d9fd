// The screens around the sending of a new record.
#include "menus/submission_screens.h"

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/records_menu.h"
#include "online/submission.h"
#include "play/game.h"

void DeclineSubmission() {
  iPrintsHide();
  ExitMenu.Hide();                   // in these two states this also clears the field and shows the backdrop
  MainMenu.ShowButtons();
  Game.ResetGame();
  Frames.MenuBackdropShown = 1;
  PlayMusic("1");
  SetScreenState(ssRecords);
  RecordsMenu.Open();
}

void ApplySubmissionOutcome() {
  switch (TakeSubmissionOutcome()) {
    case soPending: break;
    case soFailed: SetScreenState(ssSubmitFailed); break;
    case soDone:
      iPrintsHide();
      ExitMenu.Hide();
      MainMenu.ShowButtons();
      Game.HidePlayfield();
      Game.ResetGame();
      SetScreenState(ssRecords);
      RecordsMenu.Open();
      Frames.MenuBackdropShown = 1;
      Scene.MenuBackground.Show();
      break;
  }
}
