// The records panel (the ten best scores). The panel's pictures, slide and controls are still to be drawn: for now it only keeps
// the Shown flag the main menu toggles and Esc back to the menu, so that the screen states move as they will.
#pragma once

#include <cstdint>

class TRecordsMenu {
public:
  uint8_t Selected = 0;
  bool Shown = false;                // true from Open to Close

  void Init();
  void Build();
  void Update();
  void Open();
  void Close();
  void HandleKeys();
  void PointerMoved(int x, int y);
  void PointerClicked(int x, int y);
};

extern TRecordsMenu RecordsMenu;
