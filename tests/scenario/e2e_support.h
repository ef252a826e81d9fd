// Helpers of the end-to-end tests: a private working folder, starting the game, waiting for its end.
#pragma once

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "harness_run.h"

namespace e2e {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
inline const fs::path kGameDir = QUORVANE_GAME_DIR;

inline bool ToolExists(const char* tool) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (access((std::string(folder) + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// A working folder of its own: the generated files linked in, the saved files its own.
inline fs::path PrivateWorkingFolder(const fs::path& folder) {
  const fs::path root = folder / "game";
  testrun::LinkGeneratedFiles(root);
  return root;
}

inline pid_t StartGame(const fs::path& root, const fs::path& folder) {
  const std::string game = (kGameDir / "quorvane").string(), err = (folder / "game.err").string(),
                    out = (folder / "game.out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The game finds its folder beside its executable; --root gives it the private one. It speaks Russian here,
  // whatever the machine's locale.
  const std::string rootText = root.string();
  char* argv[] = {const_cast<char*>(game.c_str()), const_cast<char*>("--root"), const_cast<char*>(rootText.c_str()),
                  const_cast<char*>("--lang"), const_cast<char*>("ru"), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

inline int WaitForExit(pid_t child, std::chrono::seconds limit) {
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

// Ends a started game when it goes out of scope, on every path out of a test: SIGTERM, then SIGKILL after 20 s.
class GameEnder {
public:
  explicit GameEnder(pid_t game) : game_(game) {}
  GameEnder(const GameEnder&) = delete;
  GameEnder& operator=(const GameEnder&) = delete;
  ~GameEnder() {
    if (game_ <= 0 || waitpid(game_, nullptr, WNOHANG) != 0) return;
    kill(game_, SIGTERM);
    WaitForExit(game_, 20s);
  }

private:
  pid_t game_;
};

// How different the pixels of a binary PPM are: the number of distinct colours, capped at `enough`.
inline size_t DistinctColours(const std::string& ppm, size_t enough) {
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

// Where the bat is: the middle of the bright pixels of its band (rows 525 to 560 of the 800 x 600 picture), in
// picture pixels, from a screenshot of the whole screen (`name`.ppm and `name`.png in `folder`, kept to look
// at) on which the picture's top-left corner is at (left, top) and each picture pixel covers `scale` pixels.
inline std::optional<double> BatCentre(const fs::path& folder, int left, int top, double scale, const std::string& name) {
  const fs::path picture = folder / (name + ".ppm");
  testrun::Run({"/usr/bin/import", "-window", "root", "-depth", "8", picture.string()}, folder);
  testrun::Run({"/usr/bin/import", "-window", "root", (folder / (name + ".png")).string()}, folder);
  const std::string ppm = testrun::ReadText(picture);
  int width = 0, height = 0, maxValue = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &used) != 3) return std::nullopt;
  const size_t start = static_cast<size_t>(used) + 1;
  double sum = 0;
  long count = 0;
  const int rowFrom = top + static_cast<int>(525 * scale), rowTo = top + static_cast<int>(560 * scale);
  const int right = left + static_cast<int>(800 * scale);
  for (int y = std::max(rowFrom, 0); y < rowTo && y < height; ++y)
    for (int x = std::max(left, 0); x < right && x < width; ++x) {
      const size_t i = start + (static_cast<size_t>(y) * width + x) * 3;
      if (i + 2 >= ppm.size()) return std::nullopt;
      const int r = uint8_t(ppm[i]), g = uint8_t(ppm[i + 1]), b = uint8_t(ppm[i + 2]);
      if (r > 150 && g > 150 && b > 150) {
        sum += (x - left) / scale;
        ++count;
      }
    }
  if (count < 200 * scale * scale) return std::nullopt;
  return sum / count;
}

// The id of a mapped (visible) window of process `game` captioned "Quorvane", or "" when there is none.
inline std::string VisibleGameWindow(pid_t game, const fs::path& scratch) {
  const std::string found = testrun::Run({"/usr/bin/xdotool", "search", "--onlyvisible", "--pid",
                                          std::to_string(game), "--name", "^Quorvane$"},
                                         scratch).out;
  return found.substr(0, found.find('\n'));
}

// Spawns `argv` with its output thrown away; -1 when it cannot start.
inline pid_t SpawnQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

inline void StopProcess(pid_t& child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  child = -1;
}

// An X display of the test's own (Xvfb), so that tests running side by side never see, focus or type into
// each other's windows; DISPLAY points at it while the object lives. Without Xvfb the display the tests
// run under is used, and without any display `Ready` is false. With `windowManager`, openbox runs on it
// (a private display is then required), so that minimising, focus and the desktop's key bindings are real.
class PrivateDisplay {
public:
  explicit PrivateDisplay(bool windowManager = false) {
    Start();
    if (!windowManager || !ready_) return;
    if (server_ <= 0 || !ToolExists("openbox") || !ToolExists("xprop")) {
      ready_ = false;
      return;
    }
    manager_ = SpawnQuietly({"/usr/bin/openbox"});
    // Ready once openbox has announced itself on the root window.
    const auto end = std::chrono::steady_clock::now() + 10s;
    ready_ = false;
    const fs::path scratch = fs::temp_directory_path() / ("quorvane-wm-" + std::to_string(getpid()));
    while (manager_ > 0 && !ready_ && std::chrono::steady_clock::now() < end) {
      ready_ = testrun::Run({"/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, scratch).out.find("window id") !=
               std::string::npos;
      if (!ready_) std::this_thread::sleep_for(100ms);
    }
    fs::remove_all(scratch);
  }
  ~PrivateDisplay() {
    StopProcess(manager_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    if (previous_.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", previous_.c_str(), 1);
  }
  bool Ready() const { return ready_; }

private:
  // A display counts once a client gets an answer from it: on a busy machine an Xvfb has been seen to name its
  // display and still refuse the game's connection, so one that does not answer is replaced (three tries).
  void Start() {
    if (const char* display = std::getenv("DISPLAY")) previous_ = display;
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      ready_ = !previous_.empty();
      return;
    }
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
      const std::string number = SpawnServer();
      if (!number.empty()) {
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = Answers();
      }
      if (!ready_ && server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
      }
    }
    if (!ready_) {
      previous_.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", previous_.c_str(), 1);
      ready_ = !previous_.empty();
    }
  }

  // Starts Xvfb on the first free display and returns its number ("" when it did not start).
  std::string SpawnServer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    const std::string fd = std::to_string(pipeEnds[1]);
    const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                          "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing of the test's output goes to the server: should the test die before ending it, the server must not
    // hold the test runner's pipe open.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (posix_spawn(&server_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) server_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string number;
    char c;
    while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeEnds[0]);
    return server_ > 0 ? number : "";
  }

  // Whether DISPLAY answers a client within a few seconds (without xprop the named display is taken on trust).
  static bool Answers() {
    if (!ToolExists("xprop")) return true;
    const fs::path scratch = fs::temp_directory_path() / ("quorvane-display-" + std::to_string(getpid()));
    const auto end = std::chrono::steady_clock::now() + 10s;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < end) {
      answered = testrun::Run({"/usr/bin/xprop", "-root", "-len", "0"}, scratch).status == 0;
      if (!answered) std::this_thread::sleep_for(100ms);
    }
    fs::remove_all(scratch);
    return answered;
  }

  pid_t server_ = -1, manager_ = -1;
  std::string previous_;
  bool ready_ = false;
};

// Waits up to `limit` for `done`, calling `step` between looks.
template <typename Done, typename Step>
bool WaitUntil(std::chrono::seconds limit, Done done, Step step) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    step();
  }
  return done();
}
}  // namespace e2e
