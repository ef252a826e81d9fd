// Panel still to be drawn: only the Shown flag and the selection exist so far.
#include "menus/records_menu.h"

TRecordsMenu RecordsMenu;

void TRecordsMenu::Init() {
  Selected = 1;
  Build();
}
void TRecordsMenu::Build() { Shown = false; }  // an engine restart brings the panel back closed
void TRecordsMenu::Update() {}
void TRecordsMenu::Open() { Shown = true; }
void TRecordsMenu::Close() { Shown = false; }
void TRecordsMenu::HandleKeys() {}
void TRecordsMenu::PointerMoved(int, int) {}
void TRecordsMenu::PointerClicked(int, int) {}
