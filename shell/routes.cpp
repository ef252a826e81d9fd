// The routes from the game up to the screens: a finished game goes to the records' check, which opens the
// name entry or the main menu.
#include "shell/routes.h"

#include "menus/record_input_menu.h"
#include "play/game.h"

void ConnectRoutes() {
  SetGameOverRoute([] { CheckForRecord(); });
}
