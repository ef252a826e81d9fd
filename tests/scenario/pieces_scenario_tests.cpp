// The pieces in whole games through the harness: bonuses falling and caught, enemies freed and destroyed,
// missiles fired, the three backgrounds, and the music of the menu, of play and of the pause.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/engine.h"
#include "play_harness.h"

namespace {

using play_harness::PlayRoot;
using play_harness::RunHarness;

std::string KeyLine(int frame, const char* how, int key) {
  return std::to_string(frame) + " key " + how + " " + std::to_string(key);
}

// A test level: eight full rows of type-1 blocks (rows 10 to 17) just above the bat, so the ball drills
// through them from the still bat in the middle and much of what they drop falls onto it.
std::vector<std::vector<int32_t>> DrillLevel() {
  auto level = play_harness::EmptyLevel();
  for (int row = 10; row <= 17; ++row)
    for (int column = 1; column <= 20; ++column) level[row - 1][column - 1] = 1;
  return level;
}

// Enter on the first menu item, then the fire key every 40 frames; the bat never moves.
std::vector<std::string> StillPlayer() {
  std::vector<std::string> script{KeyLine(300, "press", Key::Enter)};
  for (int f = 520; f < 4000; f += 40) script.push_back(KeyLine(f, "press", Key::Space));
  return script;
}

TEST(PiecesScenario, BonusesFallAndAreCaughtEnemiesComeAndGoMissilesFly) {
  PlayRoot root(true);
  root.WriteLevels({DrillLevel(), DrillLevel()});
  const auto script = StillPlayer();
  bool sawBonusFalling = false, sawGun = false, sawMissileFired = false, sawEnemy = false, sawEnemyDestroyed = false;
  std::map<int, bool> enemyWasActive;  // by slot, in the previous sample
  for (int frames = 600; frames <= 1300; frames += 100) {
    const auto run = RunHarness(root, script, frames, 2);
    ASSERT_EQ(run.exitCode, 0) << frames;
    ASSERT_EQ(run.state["screen_state_name"], "ssPlaying") << frames;
    const auto& game = run.state["game"];
    ASSERT_EQ(game["level"], 1);
    for (const auto& bonus : game["bonuses"]) {
      sawBonusFalling = true;
      EXPECT_GE(bonus["kind"], 1);
      EXPECT_LE(bonus["kind"], 16);
      EXPECT_GE(bonus["y"], -14.0);
    }
    const int ammo = game["ammo"];
    sawGun = sawGun || ammo > 0;  // only a caught gun bonus gives missiles
    sawMissileFired = sawMissileFired || (ammo > 0 && ammo % 12 != 0);
    for (const auto& missile : game["missiles"]) sawMissileFired = sawMissileFired || missile["active"] == true;
    const auto& enemies = game["enemies"];
    ASSERT_EQ(enemies.size(), 9u);
    for (int slot = 0; slot < 9; ++slot) {
      const bool active = enemies[slot]["active"];
      if (active) {
        sawEnemy = true;
        EXPECT_GE(enemies[slot]["hit_points"], 1);
        EXPECT_LE(enemies[slot]["hit_points"], int(enemies[slot]["kind"]) + 1);
      }
      // The runs replay the same game further each time: an enemy gone since the last sample was destroyed.
      if (enemyWasActive[slot] && !active) sawEnemyDestroyed = true;
      enemyWasActive[slot] = active;
    }
  }
  EXPECT_TRUE(sawBonusFalling);
  EXPECT_TRUE(sawGun);
  EXPECT_TRUE(sawMissileFired);
  EXPECT_TRUE(sawEnemy);
  EXPECT_TRUE(sawEnemyDestroyed);
}

TEST(PiecesScenario, EachOfTheThreeBackgroundsComesUpAndIsDrawn) {
  PlayRoot root(true);
  root.WriteLevels({DrillLevel(), DrillLevel()});
  const auto script = StillPlayer();
  // Seeds that give each background kind at the first level (the choice is the level's first draws).
  std::map<int, bool> seen;
  for (int seed : {5, 1, 2, 3, 4, 6, 7, 8}) {
    const std::string shot = (root.Path() / ("background_" + std::to_string(seed) + ".png")).string();
    const auto run = RunHarness(root, script, 700, 2, "--seed " + std::to_string(seed) + " --shot 690:'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.state["screen_state_name"], "ssPlaying");
    const auto& game = run.state["game"];
    const int kind = game["background_kind"];
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 3);
    int orbiting = 0;
    for (int i = 0; i < 10; ++i) {
      const auto& asteroid = game["asteroids"][i];
      if (kind == 3 && asteroid["active"] == true) {
        ++orbiting;
        EXPECT_EQ(asteroid["radius"], i + 4);  // number l circles at radius l + 3
        // On its ellipse round (-2, -2): never further than twice its radius.
        EXPECT_LE(std::hypot(double(asteroid["x"]) + 2, double(asteroid["y"]) + 2), 2.0 * (i + 4) + 1e-9);
      }
      if (kind != 1) {
        EXPECT_LE(std::fabs(double(asteroid["x"])), 20.0);
      }
    }
    if (kind == 3) {
      EXPECT_GE(orbiting, 2);
      EXPECT_LE(orbiting, 4);
    }
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << shot;
    seen[kind] = true;
  }
  EXPECT_TRUE(seen[1]);
  EXPECT_TRUE(seen[2]);
  EXPECT_TRUE(seen[3]);
}

TEST(PiecesScenario, MenuMusicInTheMenuGameMusicInPlayAndThroughThePause) {
  PlayRoot root(true);
  root.WriteLevels({DrillLevel(), DrillLevel()});
  std::vector<std::string> script{KeyLine(300, "press", Key::Enter), KeyLine(600, "press", Key::Pause), KeyLine(700, "press", Key::Pause)};
  struct Sample { int frames; const char* screen; const char* music; };
  for (const Sample s : {Sample{250, "ssMainMenu", "1"}, Sample{550, "ssPlaying", "2"}, Sample{650, "ssPaused", "2"},
                         Sample{750, "ssPlaying", "2"}}) {
    const auto run = RunHarness(root, script, s.frames, 2);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.state["screen_state_name"], s.screen) << s.frames;
    EXPECT_EQ(run.state["sounds"]["music"], s.music) << s.frames;
  }
}

} // namespace
