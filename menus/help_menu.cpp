// Panel still to be drawn: only the Shown flag, the selection and Esc exist so far.
#include "menus/help_menu.h"

#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/main_menu.h"

THelpMenu HelpMenu;

void THelpMenu::Init() {
  Selected = 1;
  Build();
}
void THelpMenu::Build() { Shown = false; }  // an engine restart brings the panel back closed
void THelpMenu::Update() {}
void THelpMenu::Open() { Shown = true; }
void THelpMenu::Close() { Shown = false; }
void THelpMenu::HandleKeys() {
  // Esc leaves the panel for the main menu; the panel's own controls come with its pictures.
  if (ScreenState != ssHelp || !iKeyClick(Key::Esc)) return;
  Close();
  ScreenState = ssMainMenu;
  MainMenu.ShowButtons();
}
void THelpMenu::PointerMoved(int, int) {}
void THelpMenu::PointerClicked(int, int) {}
