// Runs the built harness through a game: a private working folder (the generated pictures and sounds,
// its own saved files, optionally its own level files), an input script, and the state dump read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "play/level_mask.h"

namespace play_harness {
namespace fs = std::filesystem;

class PlayRoot {
public:
  // `ownLevels`: the level files are left out, for the test to write its own.
  explicit PlayRoot(bool ownLevels) {
    static int counter = 0;
    root_ = fs::path(QUORVANE_BINARY_DIR) / ("play_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    const fs::path game = QUORVANE_GAME_DIR;
    for (const char* folder : {"sound", "wdata"})
      if (fs::exists(game / folder)) fs::create_directory_symlink(game / folder, root_ / folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "data")) {
      const std::string name = entry.path().filename().string();
      if (name == "settings.dat" || name == "records.dat" || name == "boss.dat") continue;
      if (ownLevels && (name == "Levels.dat" || name == "Dynamic.dat")) continue;
      fs::create_symlink(entry.path(), root_ / "data" / name);
    }
  }
  ~PlayRoot() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Path() const { return root_; }

  // Levels.dat of `levels` levels, each cell scrambled; cells[level][row - 1][column - 1].
  void WriteLevels(const std::vector<std::vector<std::vector<int32_t>>>& levels) const {
    std::ofstream out(root_ / "data" / "Levels.dat", std::ios::binary);
    auto put = [&out](int32_t v) {
      const uint32_t u = static_cast<uint32_t>(v);
      const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
      out.write(b, 4);
    };
    put(static_cast<int32_t>(levels.size()));
    for (const auto& level : levels)
      for (const auto& row : level)
        for (int32_t cell : row) put(cell ^ LevelMask);
  }

private:
  fs::path root_;
};

inline std::vector<std::vector<int32_t>> EmptyLevel() { return std::vector<std::vector<int32_t>>(20, std::vector<int32_t>(20, 0)); }

struct Run {
  int exitCode = -1;
  nlohmann::json state;
};

inline Run RunHarness(const PlayRoot& root, const std::vector<std::string>& script, int frames, int step,
                      const std::string& extra = "") {
  const fs::path scriptFile = root.Path() / "script.txt";
  const fs::path stateFile = root.Path() / "state.json";
  {
    std::ofstream out(scriptFile);
    for (const std::string& line : script) out << line << "\n";
  }
  fs::remove(stateFile);
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + QUORVANE_GAME_DIR + "/quorvane-harness' --root '" +
                              root.Path().string() + "' --seed 5 --step " + std::to_string(step) + " --frames " +
                              std::to_string(frames) + " --script '" + scriptFile.string() + "' --state '" +
                              stateFile.string() + "' " + extra + " 2> '" + (root.Path() / "stderr.txt").string() + "'";
  Run run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(stateFile);
  if (in) run.state = nlohmann::json::parse(in, nullptr, false);
  return run;
}

}  // namespace play_harness
