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

#include "harness_run.h"
#include "levelkit/level_mask.h"

namespace play_harness {
namespace fs = std::filesystem;

class PlayRoot : public testrun::PrivateRoot {
public:
  // `ownLevels`: the level files are left out, for the test to write its own.
  explicit PlayRoot(bool ownLevels) : testrun::PrivateRoot("play_run", ownLevels) {}

  // Levels.dat of `levels` levels, each cell scrambled; cells[level][row - 1][column - 1].
  void WriteLevels(const std::vector<std::vector<std::vector<int32_t>>>& levels) const {
    std::ofstream out(Path() / "data" / "Levels.dat", std::ios::binary);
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
};

inline std::vector<std::vector<int32_t>> EmptyLevel() { return std::vector<std::vector<int32_t>>(20, std::vector<int32_t>(20, 0)); }

using Run = testrun::ScriptedRun;

inline Run RunHarness(const PlayRoot& root, const std::vector<std::string>& script, int frames, int step,
                      const std::string& extra = "") {
  return testrun::RunScripted(root.Path(), script, 5, step, frames, extra);
}

}  // namespace play_harness
