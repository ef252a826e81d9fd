// The real game in a real window on the X display the tests run under (xvfb-run): the window appears with
// its caption and a picture, and a termination request ends the game cleanly.
#include <gtest/gtest.h>

#include "e2e_support.h"

using namespace e2e;

namespace {
TEST(EndToEnd, TheGameOpensItsWindowDrawsAndEndsCleanlyOnATerminationRequest) {
  if (!ToolExists("xdotool") || !ToolExists("import")) GTEST_SKIP() << "xdotool or ImageMagick's import missing";
  const PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";
  const fs::path folder = testrun::FreshFolder("e2e-window");
  const fs::path root = PrivateWorkingFolder(folder);
  const pid_t game = StartGame(root, folder);
  ASSERT_GT(game, 0);

  // The window appears with its caption.
  std::string windows;
  for (int i = 0; i < 200 && windows.empty(); ++i) {
    windows = testrun::Run({"/usr/bin/xdotool", "search", "--pid", std::to_string(game), "--name", "^Quorvane$"},
                           folder).out;
    if (windows.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(windows.empty()) << testrun::ReadText(folder / "game.err");
  const std::string window = windows.substr(0, windows.find('\n'));
  EXPECT_EQ(testrun::Run({"/usr/bin/xdotool", "getwindowname", window}, folder).out, "Quorvane\n");
  const std::string geometry = testrun::Run({"/usr/bin/xdotool", "getwindowgeometry", window}, folder).out;
  EXPECT_NE(geometry.find("800x600"), std::string::npos) << geometry;

  // Give it time to show its first pictures, then look at the screen.
  std::this_thread::sleep_for(4s);
  const fs::path picture = folder / "screen.ppm";
  testrun::Run({"/usr/bin/import", "-window", "root", "-depth", "8", picture.string()}, folder);
  testrun::Run({"/usr/bin/import", "-window", "root", (folder / "screen.png").string()}, folder);
  EXPECT_GT(DistinctColours(testrun::ReadText(picture), 64), 16u) << "the screen is blank: " << folder / "screen.png";

  // A termination request is a close request: the game goes through its exit phases and ends with 0.
  kill(game, SIGTERM);
  EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
  EXPECT_EQ(testrun::ReadText(root / "data" / "settings.dat").size(), 36u);
  if (!HasFailure()) fs::remove_all(folder);
}
}  // namespace
