// Panel still to be drawn: only the Shown flag and the selection exist so far.
#include "menus/opt_menu.h"

TOptMenu OptMenu;

uint8_t DisplayModeChanged = 0;

void TOptMenu::Init() {
  Selected = 1;
  Build();
}
void TOptMenu::Build() { Shown = false; }  // an engine restart brings the panel back closed
void TOptMenu::Update() {}
void TOptMenu::Open() { Shown = true; }
void TOptMenu::Close() { Shown = false; }
void TOptMenu::HandleKeys() {}
void TOptMenu::PointerMoved(int, int) {}
void TOptMenu::PointerClicked(int, int) {}
