// The player's pointer, click and modifier keys as the shell reads them once per frame, for every screen and
// piece that looks at them.
#pragma once

#include <cstdint>

struct TPointer {
  uint8_t MouseClickState = 0;         // 1 = left click this frame, 2 = else right click, 0 = neither
  double PointerX = 0, PointerY = 0;   // field units: x -16 (left) .. 16, y -12 (bottom) .. 12
  int32_t PointerPixelX = 0, PointerPixelY = 0; // the same in screen pixels, (0, 0) top-left
  long double LastPointerX = 0, LastPointerY = 0;
  uint8_t ModifierMask = 0;            // 1 Shift + 2 Alt + 4 Ctrl
  bool PointerHasPosition = false;     // false in a window while the pointer is outside it
  uint32_t KeyboardTick = 0;           // tick read once per frame by the keyboard handler (the options' key repeat)

  void Clear() { *this = TPointer{}; }
};
extern TPointer Pointer;
