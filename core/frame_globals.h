// What every frame moves, in one owner: the frame step and the clock of the previous frame, the opening light fade,
// the main-menu button fade, the ornament pulse, the pointer animation and the play clock's pulse.
#pragma once

#include <cstdint>

#include "engine/engine.h"

// Fade level 0 .. 20 of the main-menu buttons (a face's alpha is its value / 20), in the order they appear:
// ButtonFade[0] is item 7, [1] item 8, [2] .. [7] are items 1 .. 6.
constexpr int kButtonFadeCount = 8;
constexpr long double kButtonFadeFull = 20;

// What the frames move: their clock, the fades, the pulses and the pointer's animation.
struct TFrames {
  long double FrameStep = 0;               // the previous frame in units of 13 ms; 0 for frames above 1 s or below 1 us
  long double CounterFrequencyInverse = 0; // 1 / performance-counter frequency, set by every scene set-up
  int64_t LastCounter = 0;                 // performance counter at the previous frame
  int32_t LightLevel = 0;                  // opening light fade 1 .. 200; it runs while 0 < LightLevel < 200
  uint8_t LightRising = 1;                 // direction of the light fade; 1 = brighter
  iVector3 LightDirection = {1, -1, 1};
  iColor4 LightColour = {2, 2, 2, 0.3f};   // (L, L, L, 0.3), L = LightLevel / 100
  long double ButtonFade[kButtonFadeCount] = {};
  uint8_t FadeIn = 0;                      // 1 = ssMenuFade fades in, 0 = fades out
  uint8_t QuitAfterFade = 0;               // 1 = the fade-out ends in the exit screen, 0 = in a new game
  uint8_t MenuBackdropShown = 0;           // 1 while the menu background and the three ornaments are shown
  long double OrnamentPhase = 0;           // 0 .. 2 pi
  int32_t CursorFrame = 1;                 // 1 .. 11, the pointer's current picture
  uint32_t CursorFrameTime = 0;            // tick of the last pointer picture change, ms
  long double ClockPulsePhase = 0;         // 0 .. 2 pi, the red pulse of the play clock below 10 s

  void Clear() { *this = TFrames{}; }
};
extern TFrames Frames;

// The main-menu item (1 .. 8) that ButtonFade[slot] drives.
constexpr int kFadeSlotItem[kButtonFadeCount] = {7, 8, 1, 2, 3, 4, 5, 6};

// The rules of the frame, as plain functions.
long double FrameStepFromCounters(int64_t counter, int64_t lastCounter, long double frequencyInverse);
int32_t NextLightLevel(int32_t level, uint8_t rising);      // one frame of the opening light fade
bool FadeButtonsIn(long double fade[kButtonFadeCount], long double step);  // true when already complete
void FadeButtonsOut(long double fade[kButtonFadeCount], long double step); // only while fade[0] > 0
int32_t NextCursorFrame(int32_t frame);                     // 1 .. 11, back to 1 after 11
