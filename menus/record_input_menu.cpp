// The name entry after a game. Its screen and typing are still to be built; CheckForRecord already ends a game.
#include "menus/record_input_menu.h"

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "menus/main_menu.h"
#include "play/game.h"
#include "play/playfield.h"

TRecordInputMenu RecordInputMenu;

void TRecordInputMenu::Init() {
  Build();
  Selected = 1;
}
void TRecordInputMenu::Build() {}
void TRecordInputMenu::Update() {}
void TRecordInputMenu::HandleKeys() {}
void TRecordInputMenu::PointerMoved(int, int) {}
void TRecordInputMenu::PointerClicked(int, int) {}

int RecordRank(int32_t score) {
  // From the bottom up; the last entry that is strictly lower wins, so a new score goes below equal ones.
  int rank = 0;
  for (int n = 10; n >= 1; --n)
    if (Records.Entries[n - 1].Score < score) rank = n;
  return rank;
}

namespace {
void BackToMainMenu() {
  HidePlayfield();
  ShowMenuBackdrop();
  Game.ResetGame();
  ScreenState = ssMainMenu;
  MainMenu.ShowButtons();
  MenuBackdropShown = 1;
  PlayMusic(kMenuTrack);
}
}  // namespace

bool CheckForRecord() {
  const bool record = RecordRank(Game.GetScore()) > 0;
  // A score for the table will open the name entry (ssNameEntry, then ssTypeName) here; until that screen
  // exists it returns to the menu like any other game.
  BackToMainMenu();
  return record;
}
