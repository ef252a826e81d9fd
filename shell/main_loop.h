// The window, the engine's lifecycle and the pass loop that calls the scene set-up and the frame dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/window_flags.h"

struct TWindowParams {
  int32_t Left, Top, Right, Bottom;  // outer window rectangle, desktop pixels
  std::string ClassName;             // "Game"
  std::string Caption;               // "Quorvane"
  int32_t DisplayModeValue;          // 15360000
  int32_t FullScreen;                // 0 window, -1 full screen
  int32_t SettingsWord4;             // 0
  int32_t SettingsWord6;             // -1
  uint8_t FrequencyMode;             // 0 leave the engine alone, 1 fixed, 2 display refresh, 3 never skip
  float RenderFrequency;             // hertz, mode 1
  float SimulationFrequency;         // hertz, mode 1
  uint8_t BossKey;                   // EngineKeyCode, refreshed from the settings every frame
};
extern TWindowParams WindowParams;

// EngineKeyCode (a keyboard scan code) -> Windows virtual-key code, 0 for codes without one; serves the
// two hot keys of the full-screen game (Alt+Tab, Alt+F4).
extern const std::array<uint8_t, 256> ScanToVirtualKey;

// The harness watches each frame: `before` just before the run phase (i3ImpactRunBegin), `after` once the
// frame is over (after i3ImpactRender, or when the pass loop leaves after the run phase). Frames count from 1.
using FrameHook = void (*)(int frame);
void SetFrameHook(FrameHook before, FrameHook after);

void FillWindowParams();             // the start values, centred on the desktop
void MainLoop();                     // returns when the engine stops rendering and no restart is pending
void RunMainBlock();                 // the whole program: saved files, window parameters, main loop, after-exit opens
