// Panel still to be drawn: only the Shown flag and the selection exist so far.
#include "menus/help_menu.h"

THelpMenu HelpMenu;

void THelpMenu::Init() {
  Selected = 1;
  Build();
}
void THelpMenu::Build() { Shown = false; }  // an engine restart brings the panel back closed
void THelpMenu::Update() {}
void THelpMenu::Open() { Shown = true; }
void THelpMenu::Close() { Shown = false; }
void THelpMenu::HandleKeys() {}
void THelpMenu::PointerMoved(int, int) {}
void THelpMenu::PointerClicked(int, int) {}
