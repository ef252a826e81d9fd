// The gamepad's part of the player's input, read once per frame before the keyboard: in the menus and dialogs
// it stands in for the arrow keys, Enter and Esc; in play it pauses, resumes and asks to leave (the bat reads
// the stick and the fire buttons itself); the name entry and the closing screen have their own pad controls.
#pragma once

#include <cstdint>

void HandlePad();                    // every frame in which the keyboard is read, before it
void HandlePadOnShareScreen();       // every frame of the closing screen

// ---- The rules, as plain functions --------------------------------------------------------------------------------

// The four directions of the d-pad and the left stick; the stick counts past `threshold` either way.
struct PadDirections { bool up = false, down = false, left = false, right = false; };
PadDirections PadDirectionsFrom(bool dpadUp, bool dpadDown, bool dpadLeft, bool dpadRight, int stickX, int stickY,
                                int threshold);
// The stick's threshold for the menus: half a tilt, or the dead zone when that is larger.
int MenuStickThreshold(int deadZone);

// A held direction acts like a key pressed again and again: once when it goes down, again after a first
// delay, then at a steady rate while it stays held.
constexpr uint32_t kPadRepeatDelayMs = 400;
constexpr uint32_t kPadRepeatMs = 120;
struct PadRepeat {
  bool held = false;
  uint32_t next = 0;                 // tick of the next repeat
  bool Step(bool down, uint32_t now);  // true when the direction acts in this frame
};
