// The frame's globals: the frame step, the clock of the previous frame, the opening light fade, the main-menu button fade,
// the ornament pulse, the pointer animation and the play clock's pulse.
#pragma once

#include <cstdint>

#include "engine/engine.h"

extern long double FrameStep;               // the previous frame in units of 13 ms; 0 for frames above 1 s or below 1 us
extern long double CounterFrequencyInverse; // 1 / performance-counter frequency, set by every scene set-up
extern int64_t LastCounter;                 // performance counter at the previous frame
extern int32_t LightLevel;                  // opening light fade 1 .. 200; it runs while 0 < LightLevel < 200
extern uint8_t LightRising;                 // direction of the light fade; 1 = brighter
extern iVector3 LightDirection;             // (1, -1, 1)
extern iColor4 LightColour;                 // (L, L, L, 0.3), L = LightLevel / 100

// Fade level 0 .. 20 of the main-menu buttons (a face's alpha is its value / 20), in the order they appear:
// ButtonFade[0] is item 7, [1] item 8, [2] .. [7] are items 1 .. 6.
constexpr int kButtonFadeCount = 8;
constexpr long double kButtonFadeFull = 20;
extern long double ButtonFade[kButtonFadeCount];
extern uint8_t FadeIn;                      // 1 = ssMenuFade fades in, 0 = fades out
extern uint8_t QuitAfterFade;               // 1 = the fade-out ends in the exit screen, 0 = in a new game
extern uint8_t MenuBackdropShown;           // 1 while the menu background and the three ornaments are shown
extern long double OrnamentPhase;           // 0 .. 2 pi
extern int32_t CursorFrame;                 // 1 .. 11, the pointer's current picture
extern uint32_t CursorFrameTime;            // tick of the last pointer picture change, ms
extern long double ClockPulsePhase;         // 0 .. 2 pi, the red pulse of the play clock below 10 s

// The main-menu item (1 .. 8) that ButtonFade[slot] drives.
constexpr int kFadeSlotItem[kButtonFadeCount] = {7, 8, 1, 2, 3, 4, 5, 6};

// The rules of the frame, as plain functions.
long double FrameStepFromCounters(int64_t counter, int64_t lastCounter, long double frequencyInverse);
int32_t NextLightLevel(int32_t level, uint8_t rising);      // one frame of the opening light fade
bool FadeButtonsIn(long double fade[kButtonFadeCount], long double step);  // true when already complete
void FadeButtonsOut(long double fade[kButtonFadeCount], long double step); // only while fade[0] > 0
int32_t NextCursorFrame(int32_t frame);                     // 1 .. 11, back to 1 after 11
