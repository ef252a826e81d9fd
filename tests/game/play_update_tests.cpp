// The update of play: the level caption, normal play with its clock, hurry-up sound and overtime penalty,
// moving blocks, the level-complete sequence with its time bonus, the next level, and the end of a game.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/frame_globals.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "menus/exit_menu.h"
#include "shell/dialog_answers.h"
#include "play_fixture.h"
#include "texts/texts.h"

namespace {

using playtest::LevelCells;
using playtest::PlayTest;

struct BonusCount { int points; long double left; };

BonusCount CountTimeBonus(long double levelTime) {
  BonusCount count{0, levelTime};
  for (int frame = 0; frame < 100000; ++frame) {
    const TimeBonusStep step = TimeBonusFrame(count.left);
    if (step.Points == 0) break;
    count.points += step.Points;
    count.left = step.LevelTime;
  }
  return count;
}

TEST(TimeBonus, FourPointsASecondAndTheLastSecondIsLost) {
  const BonusCount a = CountTimeBonus(100.1L);
  EXPECT_EQ(a.points, 397);
  EXPECT_NEAR(double(a.left), 0.85, 1e-9);
  const BonusCount b = CountTimeBonus(100);
  EXPECT_EQ(b.points, 396);
  EXPECT_EQ(double(b.left), 1.0);
  EXPECT_EQ(CountTimeBonus(0.9L).points, 0);
  EXPECT_EQ(CountTimeBonus(-20).points, 0);  // a level finished in overtime gives nothing
}

using PlayUpdate = PlayTest;

bool Printed(const std::string& prefix) {
  for (const EnginePrintView& line : iHostPrints())
    if (line.text.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST_F(PlayUpdate, TheCaptionHoldsThePlayThenTheBatSlidesIn) {
  LevelCells level;
  level.Set(1, 1, 1);
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{12, 5, 5, 500, 6, 5, 500, -1, 0, 0}});
  StartLevel({level, level}, 1, false);
  iHostKey(Settings.KeyLeft, true);
  int frames = 0;
  bool captionSeen = false;
  while (Game.LevelIntro && frames < 1000) {
    iPrintsHide();
    Game.UpdatePlay(Frames.FrameStep);
    captionSeen = captionSeen || Printed(texts::Printed("print.level") + "1");
    ++frames;
  }
  iHostKey(Settings.KeyLeft, false);
  EXPECT_TRUE(captionSeen);
  EXPECT_NEAR(frames, 20 + 126 + 20 + 1, 3);
  EXPECT_NEAR(double(Game.Bat.X), 0, 1e-12);   // the bat, the ball and the moving block stood still
  EXPECT_NEAR(double(Game.Blocks[0].X), double(CellCentreX(5)), 1e-12);
  EXPECT_NEAR(double(Game.LevelTime), 290, 1e-9);
  Game.UpdatePlay(Frames.FrameStep);  // the slide-in ends at once from the middle
  EXPECT_FALSE(Game.BatEntering);
  EXPECT_NEAR(double(Game.Bat.X), -0.2, 1e-12);
}

TEST_F(PlayUpdate, MovingBlocksFollowTheirLoopAndMarkTheGrid) {
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{
    12, 5, 5, 1000, 6, 5, 1000, -1, 0, 0,
    13, 9, 9, 300, -1, 0, 0,             // a single waypoint: it stays in its cell
  }});
  LevelCells level;
  level.Set(1, 1, 1);
  StartLevel({level});
  TBlock& mover = Game.Blocks[0];
  // Half a leg: 0.5 s of level clock.
  const int half = static_cast<int>(0.5L / (0.01333L));
  for (int frame = 0; frame < half; ++frame) Game.UpdatePlay(Frames.FrameStep);
  EXPECT_NEAR(double(mover.X), double(CellCentreX(5) + 0.8L), 0.02);
  EXPECT_NEAR(double(mover.Y), double(CellCentreY(5)), 1e-9);
  for (int frame = half; frame < 76; ++frame) Game.UpdatePlay(Frames.FrameStep);
  EXPECT_EQ(Game.Paths[0].Current, 1);
  EXPECT_EQ(mover.Column, 6);
  EXPECT_EQ(Game.GridAt(5, 6), 12);
  EXPECT_EQ(Game.GridAt(5, 5), 0);
  for (int frame = 0; frame < 76; ++frame) Game.UpdatePlay(Frames.FrameStep);
  EXPECT_EQ(Game.Paths[0].Current, 0);  // back to the first waypoint: a closed loop
  EXPECT_EQ(mover.Column, 5);
  EXPECT_EQ(Game.GridAt(5, 5), 12);
  EXPECT_NEAR(double(Game.Blocks[1].X), double(CellCentreX(9)), 1e-12);
  EXPECT_EQ(Game.Blocks[1].Column, 9);
}

TEST_F(PlayUpdate, TheClockRunsFastAndOvertimeCostsTenASecond) {
  LevelCells level;
  level.Set(1, 1, 1);
  StartLevel({level});
  const long double start = Game.LevelTime;
  Game.UpdatePlay(Frames.FrameStep);
  EXPECT_NEAR(double(start - Game.LevelTime), 0.01333, 1e-12);

  // Just before overtime: each new second the clock shows below zero costs 10 once, never below 5.
  Game.LevelTime = 0.02L;
  Game.SetScore(35);
  std::vector<std::pair<int32_t, int32_t>> charged;   // (second shown, score after)
  int32_t score = Game.GetScore();
  while (Game.LevelTime > -4.5L) {
    Game.UpdatePlay(Frames.FrameStep);
    if (Game.GetScore() != score) charged.push_back({Game.ClockSecond, score = Game.GetScore()});
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 25}, {2, 15}, {3, 5}};
  EXPECT_EQ(charged, expected);
  EXPECT_EQ(Game.ClockSecond, 4);
  EXPECT_FALSE(Game.LevelComplete);
}

TEST_F(PlayUpdate, TheHurryUpSoundPlaysInTheLastTenSeconds) {
  LevelCells level;
  level.Set(1, 1, 1);
  StartLevel({level});
  auto outOfTimeStarts = [] {
    for (const EngineSoundView& sound : iHostSounds())
      if (sound.handle == Game.OutOfTimeSound) return sound.starts;
    return -1;
  };
  iSoundStop(Game.OutOfTimeSound, 0);
  Game.LevelTime = 12;
  const int before = outOfTimeStarts();
  Game.UpdatePlay(Frames.FrameStep);
  EXPECT_EQ(outOfTimeStarts(), before);
  Game.LevelTime = 9;
  Game.UpdatePlay(Frames.FrameStep);
  EXPECT_EQ(outOfTimeStarts(), before + 1);
}

TEST_F(PlayUpdate, ClearingALevelCountsTheTimeBonusAndSetsUpTheNext) {
  LevelCells level;
  level.Set(3, 3, 2).Set(4, 4, 10);  // a wall block need not be destroyed
  StartLevel({level, level});
  SetScreenState(ssPlaying);
  BlockAt(3, 3)->Hit();
  EXPECT_EQ(Game.GetScore(), 40);
  Game.LevelTime = 100.1L + 0.01333L;  // the frame that finds the level cleared still runs the clock
  Game.UpdatePlay(Frames.FrameStep);
  ASSERT_TRUE(Game.LevelComplete);
  int frames = 0;
  bool captionSeen = false;
  while (ScreenState == ssPlaying && frames < 2000) {
    iPrintsHide();
    Game.UpdatePlay(Frames.FrameStep);
    captionSeen = captionSeen || Printed(texts::Printed("print.level_complete"));
    ++frames;
  }
  EXPECT_TRUE(captionSeen);
  EXPECT_EQ(ScreenState, ssGameSetup);
  EXPECT_EQ(Game.GetScore(), 40 + 397);
  EXPECT_NEAR(double(Game.LevelTime), 0.85, 1e-6);
  EXPECT_TRUE(Game.Blocks.empty());
  EXPECT_FALSE(Game.GameOverPending);
  // The frame dispatch then starts level 2 in the same frame.
  Game.StartLevel();
  EXPECT_EQ(Game.GetLevel(), 2);
  EXPECT_EQ(Game.GetScore(), 437);
}

TEST_F(PlayUpdate, WinningTheLastLevelShowsTheCongratulationsThenEndsTheGame) {
  LevelCells level;
  level.Set(3, 3, 1);
  StartLevel({level});
  SetScreenState(ssPlaying);
  BlockAt(3, 3)->Hit();
  Game.ClockSecond = Game.LastPenaltySecond;  // no overtime second is due in the frame that finds the level cleared
  Game.LevelTime = -3;  // finished in overtime: no bonus, the caption fades after its pulse
  int frames = 0;
  while (!Game.GameOverPending && frames < 2000) {
    Game.UpdatePlay(Frames.FrameStep);
    ++frames;
  }
  EXPECT_TRUE(Game.GameOverPending);
  EXPECT_NEAR(frames, 1 + 20 + 252 + 1 + 20 + 1, 4);
  EXPECT_EQ(Game.GetScore(), 20);
  bool congrats = false;
  for (const EngineMeshView& mesh : iHostMeshes())
    if (mesh.handle == Scene.CongratsPicture.Mesh) congrats = mesh.visible;
  EXPECT_TRUE(congrats || Scene.CongratsPicture.Mesh == 0);

  // Three seconds under the picture, then back to the menu: 20 points beat no entry of the default table.
  Records = DefaultRecords();
  frames = 0;
  while (Game.GameOverPending && frames < 1000) {
    Game.UpdatePlay(Frames.FrameStep);
    ++frames;
  }
  EXPECT_NEAR(frames, 231, 2);
  EXPECT_EQ(ScreenState, ssMainMenu);
  EXPECT_EQ(double(Game.GameOverTimer), 3.0);
  EXPECT_EQ(Game.GetScore(), 0);
  EXPECT_EQ(Game.GetLives(), 3);
}

// Leaving the game from the in-game dialog while the game-over picture waits: the next game's picture still
// stays its whole three seconds.
TEST_F(PlayUpdate, LeavingDuringTheGameOverWaitLeavesTheNextGameItsWholeWait) {
  LevelCells level;
  level.Set(3, 3, 1);
  Records = DefaultRecords();        // a score of 0 enters no table: the game ends in the menu
  auto loseAndCountTheWait = [&](int leaveAfter) {
    StartLevel({level});
    SetScreenState(ssPlaying);
    Game.ResetBatAndBalls();
    Game.GameOverPending = true;     // the last life is gone
    int frames = 0;
    while (Game.GameOverPending && frames < 1000 && frames != leaveAfter) {
      Game.UpdatePlay(Frames.FrameStep);
      ++frames;
    }
    return frames;
  };
  ASSERT_EQ(loseAndCountTheWait(100), 100);
  SetScreenState(ssGameMenu);          // Esc, then yes: the game is given up
  AnswerQuestion(1);
  EXPECT_EQ(ScreenState, ssMainMenu);
  EXPECT_FALSE(Game.GameOverPending);
  EXPECT_EQ(double(Game.GameOverTimer), double(kGameOverWait));
  EXPECT_NEAR(loseAndCountTheWait(-1), 231, 2);
}

TEST_F(PlayUpdate, ADestroyedMovingBlockGoesOnWithoutMarkingTheGrid) {
  // A one-hit block moving from (5, 5) into (5, 6), where a two-hit block of the layout stands.
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{1, 5, 5, 1000, 6, 5, 1000, -1, 0, 0}});
  LevelCells level;
  level.Set(5, 6, 2);
  StartLevel({level});
  TBlock& mover = Game.Blocks[0];
  mover.Hit();
  ASSERT_FALSE(mover.Alive);
  EXPECT_EQ(Game.GridAt(5, 5), 0);
  for (int frame = 0; frame < 76; ++frame) Game.UpdatePlay(Frames.FrameStep);   // one leg: it reaches (5, 6)
  EXPECT_EQ(mover.Column, 6);
  EXPECT_EQ(Game.GridAt(5, 6), 2);                                         // the standing block keeps its cell
  for (int frame = 0; frame < 76; ++frame) Game.UpdatePlay(Frames.FrameStep);   // and back
  EXPECT_EQ(mover.Column, 5);
  EXPECT_EQ(Game.GridAt(5, 5), 0);
  EXPECT_EQ(Game.GridAt(5, 6), 2);
}

TEST_F(PlayUpdate, AMovingThreeHitBlockBringsNoReserves) {
  // An eight on a path of one cell with every neighbour free, and a one-hit block of the layout after it in
  // the list of blocks, where a grid eight's reserves would be.
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{8, 10, 10, 1000, -1, 0, 0}});
  LevelCells level;
  level.Set(1, 1, 1);
  StartLevel({level});
  TBlock& mover = Game.Blocks[0];
  mover.Hit();
  EXPECT_EQ(mover.BlockType, 5);
  EXPECT_EQ(Game.GetScore(), 100);
  for (const ReserveOffset& o : kReserveOffsets) EXPECT_EQ(Game.GridAt(10 + o.Row, 10 + o.Column), 0);
  const TBlock& next = Game.Blocks[1];
  EXPECT_TRUE(next.Alive);
  EXPECT_EQ(next.Row, 1);
  EXPECT_EQ(next.Column, 1);
  int alive = 0;
  for (const TBlock& block : Game.Blocks) alive += block.Alive;
  EXPECT_EQ(alive, 2);
}

// A level past the file's last (the file was replaced by a shorter one during the game) ends the game like
// the last level instead of setting up a level that is not there.
TEST_F(PlayUpdate, ClearingALevelPastTheLastEndsTheGame) {
  LevelCells level;
  level.Set(3, 3, 1);
  StartLevel({level, level}, 2);
  playtest::WriteLevels(root + "/data/Levels.dat", {level});
  SetScreenState(ssPlaying);
  BlockAt(3, 3)->Hit();
  Game.ClockSecond = Game.LastPenaltySecond;
  Game.LevelTime = -3;
  for (int frames = 0; !Game.GameOverPending && ScreenState == ssPlaying && frames < 2000; ++frames)
    Game.UpdatePlay(Frames.FrameStep);
  EXPECT_TRUE(Game.GameOverPending);
  EXPECT_EQ(ScreenState, ssPlaying);
}

}  // namespace
