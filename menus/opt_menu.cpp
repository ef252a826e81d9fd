// Panel still to be drawn: only the Shown flag, the selection and Esc exist so far.
#include "menus/opt_menu.h"

#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/main_menu.h"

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
void TOptMenu::HandleKeys() {
  // Esc leaves the panel for the main menu; the panel's own controls come with its pictures.
  if (ScreenState != ssOptions || !iKeyClick(Key::Esc)) return;
  iPrintsHide();
  Close();
  ScreenState = ssMainMenu;
  MainMenu.ShowButtons();
}
void TOptMenu::PointerMoved(int, int) {}
void TOptMenu::PointerClicked(int, int) {}
