// The real game in a real window on the tests' X display: a new game from the menu, then the mouse moves the
// bat. In a window the game puts the desktop pointer back in the middle of the desktop every frame of play
// and moves the bat the way the pointer went; this test checks both on the screen itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "e2e_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
bool Tool(const char* path) { return access(path, X_OK) == 0; }

std::string Xdotool(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  return testrun::Run(args, folder).out;
}

struct Point { int x = 0, y = 0; };

Point MouseLocation(const fs::path& folder) {
  Point p;
  std::sscanf(Xdotool(folder, {"getmouselocation"}).c_str(), "x:%d y:%d", &p.x, &p.y);
  return p;
}

TEST(PlayEndToEnd, TheMouseMovesTheBatInAWindowAndThePointerIsKeptInTheMiddle) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";
  if (!Tool("/usr/bin/xdotool") || !Tool("/usr/bin/import")) GTEST_SKIP() << "xdotool or ImageMagick's import missing";
  // A display of its own: the pointer is warped and read back, so no other test's window may share it.
  const e2e::PrivateDisplay display;
  ASSERT_TRUE(display.Ready());
  const fs::path folder = testrun::FreshFolder("e2e-play-mouse");
  const fs::path root = e2e::PrivateWorkingFolder(folder);
  const pid_t game = e2e::StartGame(root, folder);
  ASSERT_GT(game, 0);
  // Whatever check fails, the game ends with the test: a game left running would hold the test's output open.
  const e2e::GameEnder ender(game);

  std::string windows;
  for (int i = 0; i < 200 && windows.empty(); ++i) {
    windows = Xdotool(folder, {"search", "--name", "^Quorvane$"});
    if (windows.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(windows.empty()) << testrun::ReadText(folder / "game.err");
  const std::string window = windows.substr(0, windows.find('\n'));
  Point origin;
  {
    std::istringstream geometry(Xdotool(folder, {"getwindowgeometry", "--shell", window}));
    std::string line;
    while (std::getline(geometry, line)) {
      if (line.rfind("X=", 0) == 0) origin.x = std::atoi(line.c_str() + 2);
      if (line.rfind("Y=", 0) == 0) origin.y = std::atoi(line.c_str() + 2);
    }
  }
  int screenWidth = 0, screenHeight = 0;
  std::sscanf(Xdotool(folder, {"getdisplaygeometry"}).c_str(), "%d %d", &screenWidth, &screenHeight);

  // The light and the menu buttons take a few seconds (more on a busy machine); Enter on the first item starts a
  // game, then the loading picture, the level caption and the bat's slide-in. An Enter that came before the menu
  // read keys is lost, so it is pressed again until the bat shows, for a minute at most.
  std::optional<double> before;
  for (int attempt = 0; attempt < 12 && !before; ++attempt) {
    std::this_thread::sleep_for(attempt == 0 ? 6s : 4s);
    Xdotool(folder, {"windowfocus", "--sync", window});
    Xdotool(folder, {"key", "Return"});
    std::this_thread::sleep_for(5s);
    before = e2e::BatCentre(folder, origin.x, origin.y, 1.0, "before");
  }
  ASSERT_TRUE(before.has_value()) << "no bat found: " << folder / "before.png";
  EXPECT_NEAR(*before, 400, 40);

  // Pointer movements to the left: after each the game puts the pointer back in the middle of the desktop, so
  // each moves the bat for the frame or two until then: about a step of the keys' speed (2 to 3 pixels at
  // 75 frames a second, more when the frames are slow). 120 of them carry it well over 100 pixels.
  for (int i = 0; i < 120; ++i) {
    Xdotool(folder, {"mousemove", std::to_string(screenWidth / 2 - 60), std::to_string(screenHeight / 2)});
    std::this_thread::sleep_for(60ms);
  }
  const Point pointer = MouseLocation(folder);
  EXPECT_EQ(pointer.x, screenWidth / 2);
  EXPECT_EQ(pointer.y, screenHeight / 2);
  const auto after = e2e::BatCentre(folder, origin.x, origin.y, 1.0, "after");
  ASSERT_TRUE(after.has_value()) << "no bat found: " << folder / "after.png";
  EXPECT_LT(*after, *before - 100) << folder / "after.png";

  if (!HasFailure() && !std::getenv("QUORVANE_KEEP_TEST_FILES")) fs::remove_all(folder);
}

}  // namespace
