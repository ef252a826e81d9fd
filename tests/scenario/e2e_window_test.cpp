// The real game in a real window on the X display the tests run under (xvfb-run): the window appears with
// its caption and a picture, and a termination request ends the game cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "harness_run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path kGameDir = QUORVANE_GAME_DIR;

bool ToolExists(const char* tool) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (access((std::string(folder) + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// A working folder of its own: the generated files linked in, the saved files its own.
fs::path PrivateWorkingFolder(const fs::path& folder) {
  const fs::path root = folder / "game";
  fs::create_directories(root / "data");
  for (const auto& entry : fs::directory_iterator(kGameDir)) {
    const std::string name = entry.path().filename();
    if (name != "data" && entry.is_directory()) fs::create_directory_symlink(entry.path(), root / name);
  }
  for (const auto& entry : fs::directory_iterator(kGameDir / "data")) {
    const std::string name = entry.path().filename();
    if (name != "settings.dat" && name != "records.dat" && name != "boss.dat")
      fs::create_symlink(entry.path(), root / "data" / name);
  }
  return root;
}

pid_t StartGame(const fs::path& root, const fs::path& folder) {
  const std::string game = (kGameDir / "quorvane").string(), err = (folder / "game.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

int WaitForExit(pid_t child, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(50ms);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// How different the pixels of a binary PPM are: the number of distinct colours, capped at `enough`.
size_t DistinctColours(const std::string& ppm, size_t enough) {
  int width = 0, height = 0, maxValue = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &used) != 3 || maxValue != 255) return 0;
  const size_t start = static_cast<size_t>(used) + 1, size = static_cast<size_t>(width) * height * 3;
  if (ppm.size() < start + size) return 0;
  std::vector<uint32_t> seen;
  for (size_t i = start; i < start + size && seen.size() < enough; i += 3 * 97) {
    const uint32_t colour = (uint8_t(ppm[i]) << 16) | (uint8_t(ppm[i + 1]) << 8) | uint8_t(ppm[i + 2]);
    if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
  }
  return seen.size();
}

TEST(EndToEnd, TheGameOpensItsWindowDrawsAndEndsCleanlyOnATerminationRequest) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";
  if (!ToolExists("xdotool") || !ToolExists("import")) GTEST_SKIP() << "xdotool or ImageMagick's import missing";
  const fs::path folder = testrun::FreshFolder("e2e-window");
  const fs::path root = PrivateWorkingFolder(folder);
  const pid_t game = StartGame(root, folder);
  ASSERT_GT(game, 0);

  // The window appears with its caption.
  std::string windows;
  for (int i = 0; i < 200 && windows.empty(); ++i) {
    windows = testrun::Run({"/usr/bin/xdotool", "search", "--name", "^Quorvane$"}, folder).out;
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
