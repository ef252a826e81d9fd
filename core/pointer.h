// The player's pointer, click and modifier keys as the shell reads them once per frame, for every screen and
// piece that looks at them.
#pragma once

#include <cstdint>

extern uint8_t MouseClickState;      // 1 = left click this frame, 2 = else right click, 0 = neither
extern double PointerX, PointerY;    // field units: x -16 (left) .. 16, y -12 (bottom) .. 12
extern int32_t PointerPixelX, PointerPixelY; // the same in screen pixels, (0, 0) top-left
extern long double LastPointerX, LastPointerY;
extern uint8_t ModifierMask;         // 1 Shift + 2 Alt + 4 Ctrl
extern bool PointerHasPosition;      // false in a window while the pointer is outside it
extern uint32_t KeyboardTick;        // tick read once per frame by the keyboard handler (the options' key repeat)
