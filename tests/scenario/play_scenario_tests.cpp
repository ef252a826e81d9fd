// Whole games through the harness: from the main menu into play, blocks broken and lives lost until the game
// is over and the menu comes back; and a one-block level finished into the next level with its time bonus.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play_harness.h"

namespace {

using play_harness::PlayRoot;
using play_harness::RunHarness;

std::string KeyLine(int frame, const char* how, int key) {
  return std::to_string(frame) + " key " + how + " " + std::to_string(key);
}

// Enter on the first menu item once the menu is up, then a careless player: the fire key every 40 frames
// while the bat swings left and right.
std::vector<std::string> CarelessPlayer(int frames) {
  std::vector<std::string> script{KeyLine(300, "press", Key::Enter)};
  for (int f = 520; f < frames; f += 40) script.push_back(KeyLine(f, "press", Key::Space));
  bool left = true;
  for (int f = 560; f + 70 < frames; f += 90, left = !left) {
    script.push_back(KeyLine(f, "down", left ? Key::Left : Key::Right));
    script.push_back(KeyLine(f + 70, "up", left ? Key::Left : Key::Right));
  }
  return script;
}

TEST(PlayScenario, AGameFromTheMenuBreaksBlocksLosesLivesAndReturnsToTheMenu) {
  PlayRoot root(false);
  const int total = 3000;
  const auto script = CarelessPlayer(total);
  bool sawPlay = false, sawScore = false, sawLifeLost = false, sawBlocksGone = false, sawGameOver = false;
  int lastScore = 0, startBlocks = -1;
  for (int frames = 400; frames <= 1600; frames += 200) {
    const auto run = RunHarness(root, script, frames, 2);
    ASSERT_EQ(run.exitCode, 0) << frames;
    const auto& game = run.state["game"];
    if (run.state["screen_state_name"] != "ssPlaying") continue;
    sawPlay = true;
    if (startBlocks < 0) startBlocks = game["counted_blocks_alive"];
    const int score = game["score"];
    EXPECT_GE(score, lastScore) << "the score only rises, frame " << frames;
    lastScore = score;
    sawScore = sawScore || score > 0;
    sawLifeLost = sawLifeLost || game["lives"] < 3;
    sawBlocksGone = sawBlocksGone || game["counted_blocks_alive"] < startBlocks;
    sawGameOver = sawGameOver || game["game_over_pending"] == true;
    EXPECT_EQ(run.state["sounds"]["music"], "2") << frames;
  }
  EXPECT_TRUE(sawPlay);
  EXPECT_TRUE(sawScore);
  EXPECT_TRUE(sawLifeLost);
  EXPECT_TRUE(sawBlocksGone);
  EXPECT_TRUE(sawGameOver);

  const auto end = RunHarness(root, script, total, 2);
  ASSERT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(end.state["sounds"]["music"], "1");
  EXPECT_EQ(end.state["game"]["level"], 0);
  EXPECT_EQ(end.state["game"]["lives"], 3);
  EXPECT_EQ(end.state["game"]["score"], 0);
  EXPECT_EQ(end.state["game"]["block_count"], 0);
}

TEST(PlayScenario, AOneBlockLevelIsFinishedIntoTheNextWithItsTimeBonus) {
  PlayRoot root(true);
  auto first = play_harness::EmptyLevel();
  first[9][9] = 1;  // row 10, column 10: straight above the served ball
  auto second = play_harness::EmptyLevel();
  second[0][0] = 3;
  root.WriteLevels({first, second});
  const std::vector<std::string> script{KeyLine(300, "press", Key::Enter), KeyLine(560, "press", Key::Space)};

  // The block is hit and the level-complete caption counts the time bonus...
  const auto during = RunHarness(root, script, 700, 1);
  ASSERT_EQ(during.exitCode, 0);
  EXPECT_EQ(during.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(during.state["game"]["level"], 1);
  EXPECT_EQ(during.state["game"]["level_complete"], true);
  EXPECT_GT(during.state["game"]["score"], 20);

  // ...then level 2 starts with its caption and the score kept.
  const auto after = RunHarness(root, script, 2000, 1);
  ASSERT_EQ(after.exitCode, 0);
  EXPECT_EQ(after.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(after.state["game"]["level"], 2);
  const int score = after.state["game"]["score"];
  // 20 for the block and 4 points for every second left of about 287.
  EXPECT_GT(score, 20 + 4 * 280);
  EXPECT_LT(score, 20 + 4 * 290);
  EXPECT_EQ(after.state["game"]["counted_blocks_alive"], 1);
  EXPECT_NEAR(double(after.state["game"]["level_time"]), 275, 3);
  EXPECT_EQ(after.state["sounds"]["music"], "2");
}

}  // namespace
