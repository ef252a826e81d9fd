// The player's pointer, click and modifier keys of the current frame.
#include "core/pointer.h"

uint8_t MouseClickState = 0;
double PointerX = 0, PointerY = 0;
int32_t PointerPixelX = 0, PointerPixelY = 0;
long double LastPointerX = 0, LastPointerY = 0;
uint8_t ModifierMask = 0;
bool PointerHasPosition = false;
uint32_t KeyboardTick = 0;
