// The shared yes/no dialog: quit the game, clear the records, leave the game in progress, send the score.
// Its pictures and texts are still to be drawn; the choices already act.
#pragma once

#include <cstdint>

class TExitMenu {
public:
  uint8_t Selected = 0;              // 1 yes, 2 no
  bool Shown = false;

  void Init();
  void Build();
  void Show();
  void Hide();
  void Toggle();
  void Update();
  void DrawQuestion();
  void HandleKeys();
  void PointerMoved(int x, int y);
  void PointerClicked(int x, int y);
  void Choose(uint8_t choice);       // 1 yes, 2 no (also Esc)
};

extern TExitMenu ExitMenu;
