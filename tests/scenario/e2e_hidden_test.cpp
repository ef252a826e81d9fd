// The boss key in full screen on a real X display: the game's window goes away, SIGUSR1 (hot key 200) brings
// it back, and SIGTERM ends a game that waits hidden.
#include <gtest/gtest.h>

#include "e2e_support.h"

using namespace e2e;

namespace {
// Default settings, full screen.
const unsigned char kFullScreenSettings[36] = {0,  0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0,   0, 0, 0,  0, 0,
                                               0,  0, 0, 0, 0,   88, 0, 0, 0, 0, 203, 0, 205, 0, 57, 0, 0, 0};

// Presses F12 on the visible game window, held a moment as a player would, until the window is gone.
bool HideWithBossKey(pid_t game, const fs::path& folder) {
  return WaitUntil(
      60s, [&] { return VisibleGameWindow(game, folder).empty(); },
      [&] {
        const std::string window = VisibleGameWindow(game, folder);
        if (window.empty()) return;
        testrun::Run({"/usr/bin/xdotool", "windowfocus", window}, folder);
        testrun::Run({"/usr/bin/xdotool", "keydown", "F12"}, folder);
        std::this_thread::sleep_for(150ms);
        testrun::Run({"/usr/bin/xdotool", "keyup", "F12"}, folder);
        std::this_thread::sleep_for(1s);
      });
}

TEST(EndToEnd, TheBossKeyHidesAFullScreenGameThatSignalsBringBackOrEnd) {
  if (!ToolExists("xdotool")) GTEST_SKIP() << "xdotool missing";
  const PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";
  const fs::path folder = testrun::FreshFolder("e2e-hidden");
  const fs::path root = PrivateWorkingFolder(folder);
  std::ofstream(root / "data" / "settings.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(kFullScreenSettings), sizeof(kFullScreenSettings));
  const pid_t game = StartGame(root, folder);
  ASSERT_GT(game, 0);
  auto pause = [] { std::this_thread::sleep_for(200ms); };

  ASSERT_TRUE(WaitUntil(30s, [&] { return !VisibleGameWindow(game, folder).empty(); }, pause))
      << testrun::ReadText(folder / "game.err");
  ASSERT_TRUE(HideWithBossKey(game, folder)) << "the boss key did not hide the game";

  // Hot key 200 from another process: the engine reopens on a visible window.
  kill(game, SIGUSR1);
  EXPECT_TRUE(WaitUntil(20s, [&] { return !VisibleGameWindow(game, folder).empty(); }, pause))
      << "SIGUSR1 did not bring the game back";

  // Hidden again, a termination request ends the game instead of reopening it.
  ASSERT_TRUE(HideWithBossKey(game, folder)) << "the boss key did not hide the game a second time";
  kill(game, SIGTERM);
  EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
  if (!HasFailure()) fs::remove_all(folder);
}
}  // namespace
