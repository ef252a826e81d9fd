// Panel still to be drawn: only the Shown flag, the selection and Esc exist so far.
#include "menus/records_menu.h"

#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/main_menu.h"

TRecordsMenu RecordsMenu;

void TRecordsMenu::Init() {
  Selected = 1;
  Build();
}
void TRecordsMenu::Build() { Shown = false; }  // an engine restart brings the panel back closed
void TRecordsMenu::Update() {}
void TRecordsMenu::Open() { Shown = true; }
void TRecordsMenu::Close() { Shown = false; }
void TRecordsMenu::HandleKeys() {
  // Esc leaves the panel for the main menu; the panel's own controls come with its pictures.
  if (ScreenState != ssRecords || !iKeyClick(Key::Esc)) return;
  Close();
  ScreenState = ssMainMenu;
  MainMenu.ShowButtons();
}
void TRecordsMenu::PointerMoved(int, int) {}
void TRecordsMenu::PointerClicked(int, int) {}
