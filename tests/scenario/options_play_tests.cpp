// Keys bound in the options are the keys of the next game, without a restart: a new fire key serves the ball and
// fires the gun bat while Space no longer does; a new boss key hides the game while F12 no longer does.
#include "options_harness.h"
#include "play_harness.h"

using namespace options_harness;

namespace {

constexpr int kSpace = Key::Space, kKeyA = Key::A, kF5 = Key::F5, kF12 = Key::F12;

// Binds the key of page-2 `row` to `key`, leaves the options and starts a game; the level's normal play (the
// caption gone, the bat in place) begins by frame kPlay.
Steps BindAndPlay(int row, int key) {
  Steps steps;
  steps.KeyRow(row).Press(kEnter).Press(key).Press(kEsc).Press(kUp).Press(kEnter);
  return steps;
}
constexpr int kPlay = 640;

TEST(OptionsInPlay, ANewFireKeyServesTheBallAndSpaceNoLonger) {
  struct Case { const char* name; std::vector<int> keys; bool served; } cases[] = {
    {"Space", {kSpace}, false},
    {"the new key", {kSpace, kKeyA}, true},
  };
  for (const Case& c : cases) {
    Steps steps = BindAndPlay(3, kKeyA);
    ASSERT_LT(steps.Frame(), kPlay);
    steps.Wait(kPlay - steps.Frame());
    for (int key : c.keys) steps.Press(key);
    const OptionsRun result = RunOptions(steps);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    const nlohmann::json& state = result.run.state;
    ASSERT_EQ(state["screen_state_name"], "ssPlaying") << c.name;
    ASSERT_FALSE(state["game"]["level_intro"].get<bool>()) << c.name;
    EXPECT_EQ(state["settings"]["key_fire"], kKeyA) << c.name;
    EXPECT_EQ(state["game"]["balls"][0]["flying"].get<bool>(), c.served) << c.name;
  }
}

TEST(OptionsInPlay, TheGunBatFiresWithTheNewFireKey) {
  // Full rows of blocks just above the still bat: the ball drills through them and the bonuses they drop fall
  // on the bat, the gun among them; the new fire key is pressed every 40 frames.
  play_harness::PlayRoot root(true);
  auto level = play_harness::EmptyLevel();
  for (int row = 10; row <= 17; ++row)
    for (int column = 1; column <= 20; ++column) level[row - 1][column - 1] = 1;
  root.WriteLevels({level, level});
  Steps steps = BindAndPlay(3, kKeyA);
  steps.Wait(kPlay - steps.Frame());
  for (int i = 0; i < 60; ++i) steps.Press(kKeyA).Wait(37);
  bool sawGun = false, sawFired = false;
  for (int frames = 1200; frames <= 2400 && !sawFired; frames += 400) {
    const auto run = testrun::RunScripted(root.Path(), steps.Lines(), 7, 1, frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.state["screen_state_name"], "ssPlaying") << frames;
    const nlohmann::json& game = run.state["game"];
    const int ammo = game["ammo"];
    sawGun = sawGun || ammo > 0;
    sawFired = sawFired || (ammo > 0 && ammo % 12 != 0);
    for (const nlohmann::json& missile : game["missiles"]) sawFired = sawFired || missile["active"] == true;
  }
  EXPECT_TRUE(sawGun);
  EXPECT_TRUE(sawFired);
}

TEST(OptionsInPlay, ANewBossKeyHidesTheGameAndF12NoLonger) {
  Steps steps = BindAndPlay(4, kF5);
  steps.Wait(kPlay - steps.Frame());
  steps.Press(kF12).Wait(10);
  const OptionsRun kept = RunOptions(steps);
  ASSERT_EQ(kept.run.exitCode, 0) << kept.run.output;
  EXPECT_EQ(kept.run.state["settings"]["boss_key"], kF5);
  EXPECT_EQ(kept.run.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(testrun::CountOf(kept.run.output, "window: minimise"), 0) << kept.run.output;

  steps.Press(kF5).Wait(10);
  const OptionsRun hidden = RunOptions(steps);
  ASSERT_EQ(hidden.run.exitCode, 0) << hidden.run.output;
  EXPECT_EQ(hidden.run.state["screen_state_name"], "ssPaused");   // the boss key pauses the game first
  EXPECT_EQ(testrun::CountOf(hidden.run.output, "window: minimise"), 1) << hidden.run.output;
  GameSettings expected = DefaultSettings();
  expected.BossKey = kF5;
  EXPECT_EQ(hidden.settingsFile, Bytes(expected));
}

}  // namespace
