// The game object: masked counters, the start of a level, the blocks a level builds and the reset of the
// bat and the balls.
#include <gtest/gtest.h>

#include "core/scene_globals.h"
#include "play_fixture.h"

namespace {

using playtest::LevelCells;
using playtest::PlayTest;

TEST(LevelClock, EachLevelGivesLessTime) {
  struct Case { int32_t level; double seconds; };
  const Case cases[] = {{1, 290}, {2, 275}, {3, 270}, {30, 261}, {0, 290}};
  for (const Case& c : cases) EXPECT_NEAR(double(LevelClockSeconds(c.level)), c.seconds, 1e-9) << c.level;
}

using GameCounters = PlayTest;

TEST_F(GameCounters, NegativeScoresAreIgnoredAndOthersRoundTrip) {
  Game.SetScore(35);
  Game.SetScore(-5);
  EXPECT_EQ(Game.GetScore(), 35);
  Game.SetScore(ScoreAfterPenalty(Game.GetScore()));
  EXPECT_EQ(Game.GetScore(), 25);
  Game.SetScore(5);
  Game.SetScore(ScoreAfterPenalty(Game.GetScore()));
  EXPECT_EQ(Game.GetScore(), 5);  // a penalty that would go below 0 changes nothing
  Game.SetLives(-2);
  EXPECT_EQ(Game.GetLives(), -2);
  Game.SetAmmo(24);
  EXPECT_EQ(Game.GetAmmo(), 24);
  Game.ResetGame();
  EXPECT_EQ(Game.GetScore(), 0);
  EXPECT_EQ(Game.GetLives(), 3);
  EXPECT_EQ(Game.GetLevel(), 0);
  EXPECT_EQ(Game.GetAmmo(), 0);
  EXPECT_TRUE(Game.Blocks.empty());
}

using GameLevel = PlayTest;

TEST_F(GameLevel, BlocksComeInFileOrderMovingBlocksFirst) {
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{14, 10, 10, 800, 11, 10, 800, -1, 0, 0}});
  LevelCells level;
  level.Set(1, 3, 2).Set(2, 1, 8).Set(2, 2, 11).Set(3, 20, 10);
  StartLevel({level}, 1, false);

  ASSERT_EQ(Game.Paths.size(), 1u);
  ASSERT_EQ(Game.Blocks.size(), 1u + 1u + 9u + 1u);
  EXPECT_EQ(Game.Blocks[0].BlockType, 14);
  EXPECT_EQ(Game.Blocks[0].Column, 10);
  EXPECT_NEAR(double(Game.Blocks[0].X), double(CellCentreX(10)), 1e-12);
  EXPECT_EQ(Game.Blocks[1].BlockType, 2);
  EXPECT_EQ(Game.Blocks[1].Row, 1);
  EXPECT_EQ(Game.Blocks[2].BlockType, 8);
  EXPECT_TRUE(Game.Blocks[2].Alive);
  for (int k = 3; k <= 10; ++k) {
    EXPECT_EQ(Game.Blocks[k].BlockType, 5) << k;   // eight reserves, not in play yet
    EXPECT_FALSE(Game.Blocks[k].Alive) << k;
    EXPECT_EQ(Game.Blocks[k].Row, 2);
    EXPECT_EQ(Game.Blocks[k].Column, 1);
  }
  EXPECT_EQ(Game.Blocks[11].BlockType, 10);
  for (size_t i = 0; i < Game.Blocks.size(); ++i) EXPECT_EQ(Game.Blocks[i].Index, int32_t(i));
  EXPECT_EQ(Game.GridAt(2, 2), 11);   // a cell of 11 makes no block
  EXPECT_EQ(Game.CountedBlocksAlive(), 2);  // types 2 and 8; type 10 and 14 need not be destroyed
}

TEST_F(GameLevel, ALevelStartsWithTheBatInTheMiddleAndTheCaption) {
  LevelCells level;
  level.Set(1, 1, 1);
  StartLevel({level, level}, 1, false);
  EXPECT_EQ(Game.GetLevel(), 1);
  EXPECT_NEAR(double(Game.LevelTime), 290, 1e-9);
  EXPECT_NEAR(double(Game.ArcTimeStart), 290.1, 1e-9);
  EXPECT_NEAR(double(Game.Bat.X), 0, 1e-12);
  EXPECT_NEAR(double(Game.Bat.Y), -10, 1e-12);
  EXPECT_EQ(Game.Bat.Mode, kBatModeNormal);
  EXPECT_TRUE(Game.LevelIntro);
  EXPECT_TRUE(Game.BatEntering);   // ends on the first frame after the caption
  EXPECT_TRUE(Ball().Alive);
  EXPECT_FALSE(Ball().Flying);
  EXPECT_NEAR(double(Ball().Y), -10 + 0.64 + 0.4, 1e-12);
  for (int m = 1; m < kBallCount; ++m) EXPECT_FALSE(Game.Balls[m].Alive);
  EXPECT_GE(Game.BackgroundKind, 1);
  EXPECT_LE(Game.BackgroundKind, 3);

  // After a lost life the reset alone puts the bat outside the right edge, to slide in.
  Game.ResetBatAndBalls();
  EXPECT_NEAR(double(Game.Bat.X), 19, 1e-12);
  EXPECT_NEAR(double(Ball().X), 19, 1e-12);
  EXPECT_TRUE(Game.BatEntering);

  // The second level has less time.
  Game.ClearBlocks();
  Game.StartLevel();
  EXPECT_EQ(Game.GetLevel(), 2);
  EXPECT_NEAR(double(Game.LevelTime), 275, 1e-9);
}

TEST_F(GameLevel, AMissingLevelFileGivesAnEmptyLevel) {
  std::filesystem::remove(root + "/data/Levels.dat");
  Game.SetLevel(0);
  Game.StartLevel();
  EXPECT_TRUE(Game.Blocks.empty());
  EXPECT_EQ(Game.GridAt(1, 1), 0);
  EXPECT_EQ(Game.GridAt(0, 0), 0);   // outside the grid reads as empty
  EXPECT_EQ(Game.GridAt(21, 5), 0);
}

TEST_F(GameLevel, ClearBlocksTakesTheLevelAwayAndStopsTheMusic) {
  LevelCells level;
  level.Set(1, 1, 9).Set(4, 4, 3);
  StartLevel({level});
  EXPECT_EQ(Game.Blocks.size(), 10u);
  Game.SetAmmo(7);
  Game.ClearBlocks();
  EXPECT_TRUE(Game.Blocks.empty());
  EXPECT_EQ(Game.GetAmmo(), 0);
  for (const EngineSoundView& sound : iHostSounds())
    if (sound.file.find("mus") != std::string::npos) { EXPECT_FALSE(sound.playing) << sound.file; }
}

}  // namespace

namespace {

using GameRestart = playtest::PlayTest;

TEST_F(GameRestart, RecreatingTheResourcesKeepsTheGameAndLeavesTheMarker) {
  playtest::LevelCells level;
  level.Set(2, 2, 9).Set(3, 3, 1);
  StartLevel({level});
  Game.SetScore(1234);
  BlockAt(2, 2)->Hit();
  const size_t blocks = Game.Blocks.size();
  const int counted = Game.CountedBlocksAlive();
  const uint8_t kind = Game.BackgroundKind;
  const int oldMesh = Game.Blocks[0].Sprite.Mesh;
  std::filesystem::remove(root + "/BEFORE_BLOCKS_REINIT.txt");

  Game.RecreateResources();

  EXPECT_TRUE(std::filesystem::exists(root + "/BEFORE_BLOCKS_REINIT.txt"));
  EXPECT_EQ(std::filesystem::file_size(root + "/BEFORE_BLOCKS_REINIT.txt"), 0u);
  EXPECT_EQ(Game.Blocks.size(), blocks);
  EXPECT_EQ(Game.CountedBlocksAlive(), counted);
  EXPECT_NE(Game.Blocks[0].Sprite.Mesh, oldMesh);  // a new sprite for every block
  EXPECT_EQ(Game.GetScore(), 1234 + 120);
  EXPECT_EQ(Game.BackgroundKind, kind);
  EXPECT_EQ(Game.Blocks[0].BlockType, 6);
  bool gameMusic = false;
  for (const EngineSoundView& sound : iHostSounds())
    if (sound.file.find("musgame") != std::string::npos && sound.playing) gameMusic = true;
  EXPECT_TRUE(gameMusic || Scene.GameMusic == 0);

  // A folder that cannot take the marker changes nothing.
  platform::SetRoot(root + "/no/such/folder");
  Game.RecreateResources();
  EXPECT_EQ(Game.Blocks.size(), blocks);
  platform::SetRoot(root);
}

}  // namespace
