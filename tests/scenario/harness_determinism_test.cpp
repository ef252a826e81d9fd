// The harness is deterministic: the same seed, step and script give the same state and the same pictures.
#include <gtest/gtest.h>

#include "e2e_support.h"

using namespace e2e;

namespace {
TEST(HarnessDeterminism, TheSameRunTwiceGivesTheSameStateAndPicture) {
  const fs::path folder = testrun::FreshFolder("harness-determinism");
  // One script file serves both runs, so only the runs themselves could differ: frame 300 starts a
  // new game, key 205 is held from 340 to 400, then a press at 410 and a pointer move at 420.
  std::ofstream(folder / "script.txt") << "300 key press 28   # new game\n"
                                          "340 key down 205\n400 key up 205\n410 key press 57\n"
                                          "420 mouse move 100 500\n";
  std::string states[2], pictures[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path work = folder / ("run" + std::to_string(run));
    const fs::path root = PrivateWorkingFolder(work);
    // The same seed and step in both runs, and the shot is taken at frame 480, the last frame, so
    // the picture matches the state dump.
    const testrun::Outcome outcome = testrun::Run(
        {(kGameDir / "quorvane-harness").string(), "--root", root.string(), "--seed", "5", "--step", "2",
         "--frames", "480", "--script", (folder / "script.txt").string(), "--state", (work / "state.json").string(),
         "--shot", "480:" + (work / "last.png").string()},
        work);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    states[run] = testrun::ReadText(work / "state.json");
    pictures[run] = testrun::ReadText(work / "last.png");
  }
  // An empty read on both sides would pass the equality check, so emptiness is checked first.
  EXPECT_FALSE(states[0].empty());
  EXPECT_EQ(states[0], states[1]);
  EXPECT_FALSE(pictures[0].empty());
  // Compared with == so a failure does not print the binary file contents.
  EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures of frame 480 differ";
  // On failure the folder stays for inspection.
  if (!HasFailure()) fs::remove_all(folder);
}
}  // namespace
