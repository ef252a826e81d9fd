// Blocks under hits: the types' points and changes, the reserves of the three-hit blocks, debris and
// explosions, and the wall blocks of type 10.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace {

using playtest::LevelCells;
using playtest::PlayTest;

TEST(BlockRules, EveryTypeHitsAsTheTableSays) {
  struct Case { uint8_t type, newType; int32_t points; bool destroyed, explodes, reserves; };
  const Case cases[] = {
    {1, 0, 20, true, true, false},   {2, 0, 40, true, true, false},   {3, 0, 60, true, true, false},
    {4, 1, 20, false, true, false},  {5, 2, 40, false, true, false},  {6, 3, 60, false, true, false},
    {7, 4, 80, false, false, true},  {8, 5, 100, false, false, true}, {9, 6, 120, false, false, true},
    {10, 0, 300, true, true, false}, {11, 0, 0, false, false, false}, {30, 0, 0, false, false, false},
    {0, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    const BlockHitRule rule = BlockHitRuleOf(c.type);
    EXPECT_EQ(rule.NewType, c.newType) << int(c.type);
    EXPECT_EQ(rule.Points, c.points) << int(c.type);
    EXPECT_EQ(rule.Destroyed, c.destroyed) << int(c.type);
    EXPECT_EQ(rule.Explodes, c.explodes) << int(c.type);
    EXPECT_EQ(rule.BringsReserves, c.reserves) << int(c.type);
  }
}

using BlockHit = PlayTest;

TEST_F(BlockHit, ANineScores120Then60Then60) {
  LevelCells level;
  level.Set(10, 10, 9);
  // Neighbours all round, so that no reserve comes into play.
  for (const ReserveOffset& o : kReserveOffsets) level.Set(10 + o.Row, 10 + o.Column, 10);
  StartLevel({level});
  TBlock& block = *BlockAt(10, 10);
  const int32_t points[3] = {120, 60, 60};
  const uint8_t typesAfter[3] = {6, 3, 3};
  int32_t score = 0;
  for (int hit = 0; hit < 3; ++hit) {
    block.Hit();
    score += points[hit];
    EXPECT_EQ(Game.GetScore(), score) << "hit " << hit + 1;
    EXPECT_EQ(block.BlockType, typesAfter[hit]);
  }
  EXPECT_FALSE(block.Alive);
  EXPECT_EQ(Game.GridAt(10, 10), 0);
  for (int k = 1; k <= kBlockReserves; ++k) EXPECT_FALSE(Game.Blocks[block.Index + k].Alive);
}

TEST_F(BlockHit, AnEightInRowOneBringsAtMostFiveReserves) {
  LevelCells level;
  level.Set(1, 5, 8);
  StartLevel({level});
  TBlock& block = *BlockAt(1, 5);
  block.Hit();
  EXPECT_EQ(block.BlockType, 5);
  EXPECT_EQ(Game.GetScore(), 100);
  // Below left, below, below right, right, then left; the three cells above lie outside the grid.
  const int expected[5][2] = {{2, 4}, {2, 5}, {2, 6}, {1, 6}, {1, 4}};
  for (int k = 0; k < 5; ++k) {
    const TBlock& reserve = Game.Blocks[block.Index + 1 + k];
    EXPECT_TRUE(reserve.Alive) << k;
    EXPECT_EQ(reserve.Row, expected[k][0]) << k;
    EXPECT_EQ(reserve.Column, expected[k][1]) << k;
    EXPECT_NEAR(double(reserve.X), double(CellCentreX(expected[k][1])), 1e-9);
    EXPECT_NEAR(double(reserve.Y), double(CellCentreY(expected[k][0])), 1e-9);
    EXPECT_EQ(Game.GridAt(expected[k][0], expected[k][1]), 7);
  }
  for (int k = 5; k < kBlockReserves; ++k) EXPECT_FALSE(Game.Blocks[block.Index + 1 + k].Alive);
  // The next hit brings no more.
  block.Hit();
  EXPECT_EQ(block.BlockType, 2);
  EXPECT_FALSE(Game.Blocks[block.Index + 6].Alive);
}

TEST_F(BlockHit, ASevenSurroundedBringsNoneAndACornerBringsTheFreeCells) {
  LevelCells level;
  level.Set(10, 10, 7);
  for (const ReserveOffset& o : kReserveOffsets) level.Set(10 + o.Row, 10 + o.Column, 1);
  level.Set(20, 1, 9);  // a corner: only right, above right and above are inside the grid
  StartLevel({level});
  TBlock& surrounded = *BlockAt(10, 10);
  surrounded.Hit();
  EXPECT_EQ(surrounded.BlockType, 4);
  for (int k = 1; k <= kBlockReserves; ++k) EXPECT_FALSE(Game.Blocks[surrounded.Index + k].Alive);

  TBlock& corner = *BlockAt(20, 1);
  corner.Hit();
  int alive = 0;
  for (int k = 1; k <= kBlockReserves; ++k) alive += Game.Blocks[corner.Index + k].Alive;
  EXPECT_EQ(alive, 3);
  EXPECT_EQ(Game.Blocks[corner.Index + 1].Column, 2);  // right comes first of the three
  EXPECT_EQ(Game.Blocks[corner.Index + 1].Row, 20);
}

TEST_F(BlockHit, DestroyedBlocksThrowDebrisAndExplode) {
  LevelCells level;
  level.Set(5, 5, 1).Set(5, 7, 10);
  StartLevel({level});
  BlockAt(5, 5)->Hit();
  const int debris = ActiveFragments();
  EXPECT_GE(debris, 3);
  EXPECT_LE(debris, 5);
  int explosions = 0;
  for (const Explosion& e : Game.Explosions) explosions += e.Active;
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(Game.GetScore(), 20);

  // A wall block falls to a direct hit (an armoured ball or a missile) for 300 points.
  TBlock& wall = *BlockAt(5, 7);
  wall.Hit();
  EXPECT_FALSE(wall.Alive);
  EXPECT_EQ(Game.GetScore(), 320);
  EXPECT_EQ(Game.GridAt(5, 7), 0);
}

TEST_F(BlockHit, AMovingBlockAboveTenOnlyThrowsDebrisEvenWithFullPools) {
  playtest::WriteDynamic(root + "/data/Dynamic.dat", {{12, 3, 3, 1000, -1, 0, 0}});
  StartLevel({LevelCells{}});
  ASSERT_EQ(Game.Blocks.size(), 1u);
  TBlock& moving = Game.Blocks[0];
  for (int hit = 0; hit < 5; ++hit) moving.Hit();
  EXPECT_TRUE(moving.Alive);
  EXPECT_EQ(moving.BlockType, 12);
  EXPECT_EQ(Game.GetScore(), 0);
  EXPECT_GE(ActiveFragments(), 15);

  // Every fragment and explosion busy: the effects are skipped, the hit still counts.
  for (Fragment& f : Game.Fragments) f.Active = true;
  for (Explosion& e : Game.Explosions) e.Active = true;
  LevelCells level;
  level.Set(2, 2, 6);
  StartLevel({level});
  for (Fragment& f : Game.Fragments) f.Active = true;
  for (Explosion& e : Game.Explosions) e.Active = true;
  BlockAt(2, 2)->Hit();
  EXPECT_EQ(Game.GetScore(), 60);
  EXPECT_EQ(BlockAt(2, 2)->BlockType, 3);
}

}  // namespace
