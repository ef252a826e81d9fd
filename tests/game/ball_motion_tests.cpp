// The ball in play: walls, ceiling, the bat and its limits, the sticky bat, blocks, armour, and leaving play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pieces/collision.h"
#include "pieces/enemy.h"
#include "play_fixture.h"

namespace {

using playtest::LevelCells;
using playtest::PlayTest;

constexpr long double kPi = std::numbers::pi_v<long double>;

using BallMotion = PlayTest;

TEST_F(BallMotion, CeilingSendsTheBallBackDown) {
  StartLevel({LevelCells{}});
  Fly(0, 9.7L, 0);
  Ball().Spin = 10;
  Ball().Update(Frames.FrameStep);
  const long double a = NormalisedAngle(Ball().Angle);
  EXPECT_NEAR(double(a), double(kPi), 0.2 + 1e-9);
  EXPECT_GT(std::fabs(double(a - kPi)), 0.019);
  EXPECT_EQ(double(Ball().Spin), 2.0);

  // A ball that ended above y = 11 (beside the ceiling's end) is put back at 10.4.
  Fly(-16.2L, 11.5L, 1.5L * kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_NEAR(double(Ball().Y), 10.4, 1e-12);
}

TEST_F(BallMotion, SteepBouncesOffAStillBatAreLimited) {
  StartLevel({LevelCells{}});
  Fly(-0.5L, -9.0L, 0.55L * kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_NEAR(double(Ball().Angle), double(kPi / 4), 1e-12);
  EXPECT_TRUE(Game.Bat.Bumped);
  EXPECT_TRUE(Ball().Flying);

  Game.Bat.Bumped = false;
  Game.Bat.Y = -10;  // back up from the dip of the first bounce
  Fly(0.5L, -9.0L, 1.45L * kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_NEAR(double(Ball().Angle), double(-0.45L * kPi), 0.2 + 1e-9);  // nearly flat to the left
}

TEST_F(BallMotion, AMovingBatTurnsTheBounceAndSpinsTheBall) {
  StartLevel({LevelCells{}});
  Game.Bat.MoveDir = 1;
  Fly(0, -9.0L, 0.9L * kPi);
  Ball().Update(Frames.FrameStep);
  // pi - 0.9 pi + J, then 30 degrees to the left: below 0, so the limits leave it.
  EXPECT_NEAR(double(Ball().Angle), double(0.1L * kPi - kPi / 6), 0.2 + 1e-9);
  EXPECT_EQ(double(Ball().Spin), 10.0);
}

TEST_F(BallMotion, TheStickyBatCatchesAndTheFireKeyServesInTheBounceDirection) {
  StartLevel({LevelCells{}});
  Game.Bat.Mode = kBatModeSticky;
  Fly(1.0L, -9.0L, 0.8L * kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(Ball().Flying);
  EXPECT_TRUE(Ball().Stuck);
  EXPECT_NEAR(double(Ball().Y), -10 + 0.64 + 0.4 - 0.1, 1e-12);
  const long double caughtAngle = Ball().Angle;
  const long double offset = Ball().X - Game.Bat.X;

  // It rides with the bat...
  iHostKey(Settings.KeyRight, true);
  Game.Bat.Update(Frames.FrameStep);
  iHostKey(Settings.KeyRight, false);
  EXPECT_NEAR(double(Ball().X - Game.Bat.X), double(offset), 1e-12);
  // ...and leaves at the next fire press in the direction of its bounce.
  iHostKey(Settings.KeyFire, true);
  Game.Bat.Update(Frames.FrameStep);
  iHostKey(Settings.KeyFire, false);
  EXPECT_TRUE(Ball().Flying);
  EXPECT_NEAR(double(Ball().Angle), double(caughtAngle), 1e-15);
  EXPECT_NEAR(double(Ball().Speed), 0.2, 1e-15);

  // Near the bat's end the ball sits lower.
  Fly(Game.Bat.X + 2.7L, -9.0L, kPi);
  Ball().Stuck = false;
  Ball().Update(Frames.FrameStep);
  const long double d = std::fabs(Ball().X - Game.Bat.X);
  EXPECT_FALSE(Ball().Flying);
  EXPECT_NEAR(double(Ball().Y), double(Game.Bat.Y + 0.64L + 0.4L - 0.1L - std::fabs(2.8L - d)), 1e-12);
}

TEST_F(BallMotion, BlocksBounceNormalBallsAndArmourGoesThrough) {
  LevelCells level;
  level.Set(10, 10, 1).Set(10, 12, 10);
  StartLevel({level});
  TBlock& soft = *BlockAt(10, 10);
  Fly(soft.X, soft.Y - 1.05L, 0);  // coming up under it
  Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(soft.Alive);
  EXPECT_EQ(Game.GetScore(), 20);
  EXPECT_NEAR(double(NormalisedAngle(Ball().Angle)), double(kPi), 0.2 + 1e-9);

  // A normal ball only bounces off a wall block, which stays.
  TBlock& wall = *BlockAt(10, 12);
  Fly(wall.X, wall.Y - 1.05L, 0);
  Ball().Update(Frames.FrameStep);
  EXPECT_TRUE(wall.Alive);
  EXPECT_EQ(Game.GetScore(), 20);
  EXPECT_NEAR(double(NormalisedAngle(Ball().Angle)), double(kPi), 0.2 + 1e-9);

  // An armoured ball goes straight through and destroys it.
  Fly(wall.X, wall.Y - 1.05L, 0, kArmouredBall);
  const long double y = Ball().Y;
  Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(wall.Alive);
  EXPECT_EQ(Game.GetScore(), 320);
  EXPECT_EQ(double(Ball().Angle), 0.0);
  EXPECT_NEAR(double(Ball().Y), double(y + 0.2L), 1e-12);
}

TEST_F(BallMotion, ABallLowDownLeavesThroughTheSideAndOneBelowTheFloorIsLost) {
  StartLevel({LevelCells{}});
  Game.Bat.X = 10;
  Fly(-15.0L, -9.0L, 1.5L * kPi);
  for (int frame = 0; frame < 30 && Ball().Alive; ++frame) Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(Ball().Alive);
  EXPECT_LT(double(Ball().X), -16.99);

  // Higher up the wall sends it back.
  Fly(-15.0L, 0, 1.5L * kPi);
  for (int frame = 0; frame < 10; ++frame) Ball().Update(Frames.FrameStep);
  EXPECT_TRUE(Ball().Alive);
  EXPECT_GT(double(Ball().X), -15.5);

  Fly(10, -14.9L, kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(Ball().Alive);
  EXPECT_FALSE(Ball().Flying);
}

TEST_F(BallMotion, TheSafetyFloorStopsTheBallOnce) {
  StartLevel({LevelCells{}});
  Game.Bat.X = 10;
  Game.FloorActive = true;
  Fly(0, -10.6L, kPi);
  Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(Game.FloorActive);
  const long double up = NormalisedAngle(Ball().Angle);
  EXPECT_LT(double(std::min(up, 2 * kPi - up)), 0.21);  // straight back up, give or take the jitter
  Fly(0, -10.6L, kPi);
  for (int frame = 0; frame < 40 && Ball().Alive; ++frame) Ball().Update(Frames.FrameStep);
  EXPECT_FALSE(Ball().Alive);
}

TEST_F(BallMotion, TwoBlocksOfARowBounceVerticallyAtTheSeam) {
  LevelCells level;
  level.Set(10, 10, 2).Set(10, 11, 2);
  StartLevel({level});
  const TBlock& left = *BlockAt(10, 10);
  // Coming up steeply to the right into the bottom-right corner zone of the left block, whose right
  // neighbour exists: a vertical bounce, not a reversal.
  Fly(left.X + left.HalfWidth + 0.15L, left.Y - left.HalfHeight - 0.45L, 0.05L);
  Ball().Update(Frames.FrameStep);
  EXPECT_NEAR(double(NormalisedAngle(Ball().Angle)), double(kPi - 0.05L), 0.2 + 1e-9);
}

// A ball that a long frame carries into an edge from inside ends up inside again after the bounce: the bat
// pushes it out a unit up, a wall block (type 10) a unit down.
TEST_F(BallMotion, ABallFoundInsideTheBatOrAWallBlockIsPushedOut) {
  LevelCells level;
  level.Set(10, 10, 10);
  StartLevel({level});
  const TBlock& wall = *BlockAt(10, 10);
  struct Case { const char* what; long double x, y, halfWidth, push; };
  const Case cases[] = {
      {"the bat", Game.Bat.X, Game.Bat.Y, Game.Bat.HalfWidth, +1},
      {"a wall block", wall.X, wall.Y, wall.HalfWidth, -1},
  };
  for (const Case& c : cases) {
    // From 0.35 inside the right-hand edge, sideways and a little down, a step of 0.55 reaches past the edge.
    Frames.FrameStep = 2.75L;
    Fly(c.x + c.halfWidth - 0.35L, c.y + 0.1L, kPi / 2 + 0.1L);
    Ball().Update(Frames.FrameStep);
    EXPECT_LT(double(Ball().X), double(c.x + c.halfWidth - 0.8L)) << c.what << ": it bounced back inside";
    EXPECT_NEAR(double(Ball().Y), double(c.y + c.push), 0.15) << c.what;  // without the push: near c.y
  }
}

// A bounce off an enemy moves the ball; block tests that all miss afterwards leave the ball "missed", so it takes
// its ordinary step as well in that frame: a level with any block moves it one step further than an empty one.
TEST_F(BallMotion, ABounceOffAnEnemyFollowedByMissedBlockTestsTakesASecondStep) {
  struct Outcome { long double x, y, angle; int frames; };
  auto flyIntoAnEnemy = [&](const LevelCells& level) {
    StartLevel({level});
    for (TEnemy& enemy : Game.Enemies) enemy.Active = false;
    EXPECT_TRUE(FreeEnemy(1, 0, 2));
    const TEnemy* enemy = nullptr;
    for (const TEnemy& e : Game.Enemies)
      if (e.Active) enemy = &e;
    const int32_t hitPoints = enemy->HitPoints;
    SetFixedSeed(true, 7);
    Randomize();
    Fly(0, 0, 0);  // straight up at the enemy
    int frames = 0;
    while (enemy->HitPoints == hitPoints && frames < 50) {
      Ball().Update(Frames.FrameStep);
      ++frames;
    }
    return Outcome{Ball().X, Ball().Y, Ball().Angle, frames};
  };
  const Outcome alone = flyIntoAnEnemy(LevelCells{});
  const Outcome withABlock = flyIntoAnEnemy(LevelCells{}.Set(1, 1, 1));  // far away in the top left corner
  ASSERT_LT(alone.frames, 50);
  EXPECT_EQ(withABlock.frames, alone.frames);
  EXPECT_LT(std::cos(double(alone.angle)), 0.0) << "bounced back down";
  EXPECT_EQ(double(withABlock.angle), double(alone.angle));
  EXPECT_NEAR(double(withABlock.x), double(alone.x + std::sin(alone.angle) * 0.2L), 1e-9);
  EXPECT_NEAR(double(withABlock.y), double(alone.y + std::cos(alone.angle) * 0.2L), 1e-9);
}

}  // namespace
