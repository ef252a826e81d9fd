// The main loop closes and reopens the engine: the boss key in full screen hides the game and hot key 200
// brings it back; hot key 201 ends a hidden game; in a window the boss key only minimises.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness_run.h"

namespace fs = std::filesystem;

namespace {
const std::string kHarness = std::string(QUORVANE_GAME_DIR) + "/quorvane-harness";

// Default settings, in a window or full screen.
std::string SettingsBytes(bool windowed) {
  const unsigned char bytes[36] = {static_cast<unsigned char>(windowed ? 1 : 0), 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 203, 0, 205, 0, 57, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

struct RunResult {
  testrun::Outcome outcome;
  nlohmann::json state;
};

// Runs the game from the generated working folder's files (saved files of its own) with the boss key F12
// pressed at `bossFrame`; with --step 2 the opening fades are over well before frame 300.
RunResult WithBossKey(const std::string& name, bool windowed, int bossFrame, int frames) {
  const fs::path folder = testrun::FreshFolder(name);
  const fs::path root = folder / "game";
  testrun::LinkGeneratedFiles(root);
  std::ofstream(root / "data" / "settings.dat", std::ios::binary) << SettingsBytes(windowed);
  std::ofstream(folder / "script.txt") << bossFrame << " key press 88\n";
  RunResult run;
  run.outcome = testrun::Run({kHarness, "--root", root.string(), "--step", "2", "--frames", std::to_string(frames),
                              "--script", (folder / "script.txt").string(), "--state",
                              (folder / "state.json").string()},
                             folder);
  const std::string state = testrun::ReadText(folder / "state.json");
  if (!state.empty()) run.state = nlohmann::json::parse(state);
  fs::remove_all(folder);
  return run;
}

TEST(HarnessRestart, TheBossKeyInFullScreenHidesTheGameAndHotKey200BringsItBack) {
  const RunResult run = WithBossKey("restart-full", false, 300, 320);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("waits hidden after frame 300; hot key 200"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["frame"], 320);
  EXPECT_EQ(run.state["shell"]["engine_openings"], 2);
  EXPECT_EQ(run.state["shell"]["hidden_by_boss_key"], 0);
  EXPECT_EQ(run.state["shell"]["restart_engine"], 0);
  EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu");
}

TEST(HarnessRestart, HotKey201EndsAGameThatWaitsHidden) {
  const RunResult run = WithBossKey("restart-quit", false, 300, 300);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("hot key 201"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["frame"], 300);
  EXPECT_EQ(run.state["shell"]["engine_openings"], 1);
  EXPECT_EQ(run.state["shell"]["quit_for_good"], 1);
}

TEST(HarnessRestart, InAWindowTheBossKeyOnlyMinimises) {
  const RunResult run = WithBossKey("restart-window", true, 300, 320);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("window: minimise"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.outcome.err.find("waits hidden"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["shell"]["engine_openings"], 1);
}
}  // namespace
