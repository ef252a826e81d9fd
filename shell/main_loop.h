// The window, the engine's lifecycle and the pass loop that calls the scene set-up and the frame dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/window_flags.h"

struct TWindowParams {
  int32_t Left, Top, Right, Bottom;  // outer window rectangle, desktop pixels, the client area in its middle
  int32_t ClientWidth = 800, ClientHeight = 600; // the client area: the picture is scaled to fit it
  bool Maximised = false;            // the window opens maximised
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

// The window's first size and place: what the command line asks for this run; else the size the player chose
// (preferences.ini) while it still fits the desktop's usable area, at its place while that lies on it; else the
// largest whole multiple of 800 x 600 that fits in 90 % of the usable area (800 x 600 where none does), centred.
struct WindowChoice { int x, y, width, height; bool maximised; };
struct UsableArea { int x, y, width, height; };
WindowChoice ChooseWindow(const UsableArea& area, int preferredWidth, int preferredHeight, int preferredX,
                          int preferredY, bool preferredMaximised, int askedWidth, int askedHeight);

// For one run, from the command line; never saved. 0 (and -1): not asked.
struct TCommandLineWindow {
  int Width = 0, Height = 0;         // --window WxH
  int Windowed = -1;                 // --windowed 1, --fullscreen 0
};
extern TCommandLineWindow CommandLineWindow;

void FillWindowParams();             // the start values: the first size and place above
void MainLoop();                     // returns when the engine stops rendering and no restart is pending
void RunMainBlock();                 // the whole program: saved files, window parameters, main loop, after-exit opens
