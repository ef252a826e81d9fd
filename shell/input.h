// The player's keyboard and pointer, read once per frame and routed to the screen of the current state.
#pragma once

#include <cstdint>

#include "core/pointer.h"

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
void AskToLeaveGame();               // ssPlaying or ssPaused -> ssGameMenu, as Esc does
