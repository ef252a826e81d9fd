// The player's keyboard and pointer, read once per frame and routed to the screen of the current state.
#pragma once

#include <cstdint>

extern uint8_t MouseClickState;      // 1 = left click this frame, 2 = else right click, 0 = neither
extern double PointerX, PointerY;    // field units: x -16 (left) .. 16, y -12 (bottom) .. 12
extern int32_t PointerPixelX, PointerPixelY; // the same in screen pixels, (0, 0) top-left
extern long double LastPointerX, LastPointerY;
extern uint8_t ModifierMask;         // 1 Shift + 2 Alt + 4 Ctrl
extern bool PointerHasPosition;      // false in a window while the pointer is outside it
extern uint32_t KeyboardTick;        // tick read once per frame by the keyboard handler (the options' key repeat)

void HandleKeyboard();
void HandlePointerMove();
void HandleClick();
bool PlacePointer();                 // places the pointer picture and sets the pointer globals; false outside the window

// The rules, as plain functions.
int32_t PointerPixelXFrom(double pointerX);   // trunc((x + 16) / 32 * 800)
int32_t PointerPixelYFrom(double pointerY);   // trunc((12 - y) / 24 * 600)
uint8_t BossModifierMask(bool shift, bool alt, bool ctrl); // 1 Shift + 2 Alt + 4 Ctrl

// The pointer in a window: the client rectangle (top already below the caption) and the desktop cursor.
struct PointerInWindow { bool inside; double x, y; };
PointerInWindow PointerFromDesktop(int cursorX, int cursorY, int left, int top, int right, int bottom);

void PausePlay();                    // ssPlaying -> ssPaused: game music silent, pause picture shown
void ResumePlayFromPause();          // ssPaused -> ssPlaying
