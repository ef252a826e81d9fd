// The small rules behind the bonuses: points, bat sizes, ball speeds.
#include <gtest/gtest.h>

#include "pieces/bonus.h"

namespace {

struct PointsCase { int32_t kind, score, expected; };

TEST(BonusPoints, EveryKindScoresAsTheTableSays) {
  const PointsCase cases[] = {
    {3, 120, 0},    {3, 1000, 850}, {3, 150, 0},    {3, 151, 1},   // a bad bonus never takes the score below 0
    {7, 120, 0},    {7, 1000, 850}, {12, 150, 0},   {12, 400, 250},
    {1, 0, 50},     {2, 10, 60},    {4, 0, 50},     {5, 0, 50},    {6, 0, 50},  {8, 0, 50},
    {9, 0, 50},     {10, 0, 50},    {11, 0, 50},    {15, 0, 50},   {16, 0, 50},
    {13, 1000, 1150}, {14, 1000, 1550},                             // 50 plus their own 100 and 500
    {17, 0, 50},    {99, 7, 57},                                    // unknown kinds: the 50 points only
  };
  for (const PointsCase& c : cases)
    EXPECT_EQ(ScoreAfterBonus(c.kind, c.score), c.expected) << "kind " << c.kind << " at " << c.score;
}

TEST(BonusBatSize, GrowAndShrinkFollowTheSizeLadder) {
  // The ladder from small to large is 2, 1, 3, 4.
  EXPECT_EQ(GrownBatSize(2), 1);
  EXPECT_EQ(GrownBatSize(1), 3);
  EXPECT_EQ(GrownBatSize(3), 4);
  EXPECT_EQ(GrownBatSize(4), 4);
  EXPECT_EQ(ShrunkBatSize(4), 3);
  EXPECT_EQ(ShrunkBatSize(3), 1);
  EXPECT_EQ(ShrunkBatSize(1), 2);
  EXPECT_EQ(ShrunkBatSize(2), 2);
}

TEST(BonusBallSpeed, FourFasterBonusesReachTheTopAndAFifthDoesNothing) {
  int32_t level = 0;
  for (int i = 0; i < 4; ++i) level = NextSpeedLevel(level, +1);
  EXPECT_EQ(level, 4);
  EXPECT_NEAR(double(BallSpeedForLevel(level)), 0.3, 1e-12);
  EXPECT_EQ(NextSpeedLevel(level, +1), 4);

  level = 0;
  for (int i = 0; i < 6; ++i) level = NextSpeedLevel(level, -1);
  EXPECT_EQ(level, -4);
  EXPECT_NEAR(double(BallSpeedForLevel(level)), 0.1, 1e-12);
  EXPECT_NEAR(double(BallSpeedForLevel(1)), 0.225, 1e-12);
}

} // namespace
