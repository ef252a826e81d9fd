// The routes from the side panels to the main menu's screens.
#include "menus/menu_routes.h"

TMenuRoutes MenuRoutes;

void BackToMainMenu() {
  if (MenuRoutes.BackToMainMenu) MenuRoutes.BackToMainMenu();
}

void StartGameFromPanel() {
  if (MenuRoutes.StartGame) MenuRoutes.StartGame();
}

void OpenLinkFromPanel(const std::string& target) {
  if (MenuRoutes.OpenLink) MenuRoutes.OpenLink(target);
}
