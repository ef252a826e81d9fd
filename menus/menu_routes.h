// The ways out of a side panel that the main menu owns: back to the main menu (its buttons show again and its
// music plays), into a new game, or out to a link (the game steps aside, every panel closes). The main menu sets
// them; a panel takes them from here instead of knowing the main menu.
#pragma once

#include <string>

struct TMenuRoutes {
  void (*BackToMainMenu)() = nullptr;
  void (*StartGame)() = nullptr;
  void (*OpenLink)(const std::string& target) = nullptr;
};
extern TMenuRoutes MenuRoutes;

// Each does nothing before the main menu has set its routes.
void BackToMainMenu();
void StartGameFromPanel();
void OpenLinkFromPanel(const std::string& target);
