// The window, the engine's lifecycle and the pass loop that calls the scene set-up and the frame dispatch.
#pragma once

#include <cstdint>
#include <string>

#include "core/window_flags.h"

struct TWindowParams {
  int32_t Left, Top, Right, Bottom;  // outer window rectangle, desktop pixels
  std::string ClassName;             // "Game"
  std::string Caption;               // "Quorvane"
  int32_t FullScreen;                // 0 window, -1 full screen
  uint8_t FrequencyMode;             // 0 or 1: the engine's own pacing, 2: wait for a known display rate, 3: never skip
  uint8_t BossKey;                   // EngineKeyCode, refreshed from the settings every frame
};
extern TWindowParams WindowParams;

// The harness watches each frame: `before` just before the run phase, `after` once the
// frame is over (after i3ImpactRender, or when the pass loop leaves after the run phase). Frames count from 1.
using FrameHook = void (*)(int frame);
void SetFrameHook(FrameHook before, FrameHook after);

// The first time the main menu takes input, a new game starts as if the player had chosen it (--play).
void StartGameAtOnce(bool on);

void FillWindowParams();             // the start values, centred on the desktop
void MainLoop();                     // returns when the engine stops rendering and no restart is pending
void RunMainBlock();                 // the whole program: saved files, window parameters, main loop, after-exit opens
