// The display-mode byte of the settings read the same way by every part of the game that looks at it:
// 1 is a window, any other value is full screen.
#include <gtest/gtest.h>

#include "engine/engine_host.h"
#include "menus/main_menu.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "core/saved_files.h"
#include "core/screen_state.h"

namespace {
struct Reading {
  bool bossKeyHides;                 // the boss key closes the engine and waits hidden
  bool linkHides;                    // a link button does the same
  bool pointerFromEngine;            // the pointer is the engine's mouse, not the desktop cursor
};

Reading ReadAs(uint8_t windowed) {
  platform::UseSimulatedDesktop(true);
  Settings = DefaultSettings();
  Settings.Windowed = windowed;
  SetScreenState(ssMainMenu);
  Reading reading{};

  Requests.RestartEngine = 0;
  Requests.HiddenByBossKey = 0;
  iHostKey(Settings.BossKey, true);
  HandleKeyboard();
  iHostKey(Settings.BossKey, false);
  reading.bossKeyHides = Requests.RestartEngine != 0 && Requests.HiddenByBossKey != 0;

  Requests.RestartEngine = 0;
  Requests.HiddenByBossKey = 0;
  platform::SetRoot(QUORVANE_GAME_DIR);      // the link files the generator writes: a link that leads somewhere
  OpenLink("moregames.url");
  reading.linkHides = Requests.RestartEngine != 0 && Requests.HiddenByBossKey != 0;

  // The desktop cursor lies outside every window; the engine's mouse is a quarter across the picture.
  platform::SimulateCursor(-50, -50);
  iHostMouseMove(0.25f, 0.5f);
  HandlePointerMove();
  reading.pointerFromEngine = Pointer.PointerHasPosition && Pointer.PointerPixelX == 200;
  Requests.RestartEngine = 0;
  Requests.HiddenByBossKey = 0;
  return reading;
}

TEST(WindowedSetting, OneIsAWindowAndEveryOtherValueIsFullScreenEverywhere) {
  testing::internal::CaptureStderr();         // the simulated desktop writes its minimises and link opens
  for (const int windowed : {0, 1, 2, 255}) {
    const bool fullScreen = windowed != 1;
    EXPECT_EQ(IsWindowed(GameSettings{static_cast<uint8_t>(windowed)}), !fullScreen) << windowed;
    const Reading reading = ReadAs(static_cast<uint8_t>(windowed));
    EXPECT_EQ(reading.bossKeyHides, fullScreen) << "boss key, Windowed = " << windowed;
    EXPECT_EQ(reading.linkHides, fullScreen) << "link, Windowed = " << windowed;
    EXPECT_EQ(reading.pointerFromEngine, fullScreen) << "pointer, Windowed = " << windowed;
  }
  testing::internal::GetCapturedStderr();
}
}  // namespace
