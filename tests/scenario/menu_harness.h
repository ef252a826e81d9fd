// Runs the built harness on a private copy of the working folder and reads its state dump.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace menu_harness {
namespace fs = std::filesystem;

// A working folder that shares the generated pictures and sounds but keeps its own saved files.
class PrivateRoot {
public:
  PrivateRoot() {
    static int counter = 0;
    root_ = fs::path(QUORVANE_BINARY_DIR) / ("menu_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    const fs::path game = QUORVANE_GAME_DIR;
    for (const char* folder : {"sound", "wdata"})
      if (fs::exists(game / folder)) fs::create_directory_symlink(game / folder, root_ / folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "data")) {
      const std::string name = entry.path().filename().string();
      if (name == "settings.dat" || name == "records.dat" || name == "boss.dat") continue;
      fs::create_symlink(entry.path(), root_ / "data" / name);
    }
  }
  ~PrivateRoot() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Path() const { return root_; }

private:
  fs::path root_;
};

struct HarnessRun {
  int exitCode = -1;
  nlohmann::json state;
  std::string output;                // what the harness wrote to stderr
};

// Runs `frames` frames of one FrameStep each with the script's lines; `extra` is added to the command line.
inline HarnessRun RunHarness(const std::vector<std::string>& script, int frames, const std::string& extra = "") {
  PrivateRoot root;
  const fs::path scriptFile = root.Path() / "script.txt";
  const fs::path stateFile = root.Path() / "state.json";
  const fs::path logFile = root.Path() / "stderr.txt";
  {
    std::ofstream out(scriptFile);
    for (const std::string& line : script) out << line << "\n";
  }
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + QUORVANE_GAME_DIR + "/quorvane-harness' --root '" +
                              root.Path().string() + "' --seed 7 --step 1 --frames " + std::to_string(frames) +
                              " --script '" + scriptFile.string() + "' --state '" + stateFile.string() + "' " + extra +
                              " 2> '" + logFile.string() + "'";
  HarnessRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream log(logFile);
  std::stringstream text;
  text << log.rdbuf();
  run.output = text.str();
  std::ifstream in(stateFile);
  if (in) run.state = nlohmann::json::parse(in, nullptr, false);
  return run;
}

// After a first start with FrameStep 1: 149 frames of light, then 140 of button fade; the next frame sees
// the fade complete and turns to ssMainMenu, and the one after is the first to read input.
constexpr int kLastFadeFrame = 149 + 140;
constexpr int kMenuReady = kLastFadeFrame + 2;
}  // namespace menu_harness
