// The main loop closes and reopens the engine: the boss key in full screen hides the game and hot key 200
// brings it back; hot key 201 ends a hidden game; in a window the boss key only minimises.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness_run.h"

namespace fs = std::filesystem;

namespace {
const std::string kHarness = std::string(QUORVANE_GAME_DIR) + "/quorvane-harness";

// Default settings with the given display-mode byte (1 a window, 0 full screen).
std::string SettingsBytes(unsigned char windowed) {
  const unsigned char bytes[36] = {windowed, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0, 203, 0, 205, 0, 57, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

struct RunResult {
  testrun::Outcome outcome;
  nlohmann::json state;
};

// Runs the game from the generated working folder's files (saved files of its own) with the boss key F12
// pressed at `bossFrame` and any further script lines; with --step 2 the opening fades are over well before
// frame 300.
RunResult WithBossKey(const std::string& name, unsigned char windowed, int bossFrame, int frames,
                      const std::string& moreScript = "") {
  const fs::path folder = testrun::FreshFolder(name);
  const fs::path root = folder / "game";
  testrun::LinkGeneratedFiles(root);
  std::ofstream(root / "data" / "settings.dat", std::ios::binary) << SettingsBytes(windowed);
  std::ofstream(folder / "script.txt") << bossFrame << " key press 88\n" << moreScript;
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
  const RunResult run = WithBossKey("restart-full", 0, 300, 320);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("waits hidden after frame 300; hot key 200"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["frame"], 320);
  EXPECT_EQ(run.state["shell"]["engine_openings"], 2);
  EXPECT_EQ(run.state["shell"]["hidden_by_boss_key"], 0);
  EXPECT_EQ(run.state["shell"]["restart_engine"], 0);
  EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu");
}

TEST(HarnessRestart, HotKey201EndsAGameThatWaitsHidden) {
  const RunResult run = WithBossKey("restart-quit", 0, 300, 300);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("hot key 201"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["frame"], 300);
  EXPECT_EQ(run.state["shell"]["engine_openings"], 1);
  EXPECT_EQ(run.state["shell"]["quit_for_good"], 1);
}

TEST(HarnessRestart, InAWindowTheBossKeyOnlyMinimises) {
  const RunResult run = WithBossKey("restart-window", 1, 300, 320);
  ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
  EXPECT_NE(run.outcome.err.find("window: minimise"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.outcome.err.find("waits hidden"), std::string::npos) << run.outcome.err;
  EXPECT_EQ(run.state["shell"]["engine_openings"], 1);
}
// The display-mode byte is 1 for a window and anything else is full screen, for the boss key as for the main
// block: a byte of 2 or 255 hides the game like full screen does.
TEST(HarnessRestart, AWindowedByteOtherThan0Or1IsFullScreenForTheBossKey) {
  for (const unsigned char windowed : {2, 255}) {
    const RunResult run = WithBossKey("restart-byte", windowed, 300, 320);
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
    EXPECT_EQ(run.state["shell"]["full_screen"], -1) << int{windowed};
    EXPECT_NE(run.outcome.err.find("waits hidden after frame 300; hot key 200"), std::string::npos)
        << int{windowed} << run.outcome.err;
    EXPECT_EQ(run.state["shell"]["engine_openings"], 2) << int{windowed};
  }
}

// A termination request (SIGTERM) ends the game whatever else happens around it: in the frame in which the
// boss key hides the game, or while the game waits hidden.
TEST(HarnessRestart, ATerminationRequestEndsTheGameAroundTheBossKey) {
  struct Case { const char* what; int terminateFrame; const char* inErr; } cases[] = {
      {"with the boss key in the same frame", 300, nullptr},
      {"while the game waits hidden", 301, "waits hidden after frame 300; termination"},
  };
  for (const Case& c : cases) {
    const RunResult run =
        WithBossKey("restart-terminate", 0, 300, 400, std::to_string(c.terminateFrame) + " terminate\n");
    ASSERT_EQ(run.outcome.status, 0) << c.what << run.outcome.err;
    EXPECT_EQ(run.state["frame"], 300) << c.what;
    EXPECT_EQ(run.state["shell"]["engine_openings"], 1) << c.what << ": the engine was opened again";
    EXPECT_EQ(run.state["shell"]["termination_requested"], true) << c.what;
    if (c.inErr) {
      EXPECT_NE(run.outcome.err.find(c.inErr), std::string::npos) << c.what << run.outcome.err;
    }
    EXPECT_EQ(run.outcome.err.find("hot key 200"), std::string::npos) << c.what << run.outcome.err;
  }
}
}  // namespace
