// Enemies: freeing, hits and death with points and burst, the turns at the edges of their area, the random
// turns, the animation, and how missiles and balls meet them.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus_fixture.h"

namespace {

using piecestest::MeshVisible;
using piecestest::SoundStarts;

constexpr double kPi = 3.14159265358979323846;

// A direction's distance from `target`, going round the circle.
double AngleOff(long double angle, double target) {
  const double d = std::fmod(double(angle) - target + 4 * kPi, 2 * kPi);
  return std::min(d, 2 * kPi - d);
}

class EnemyTest : public piecestest::PiecesTest {
protected:
  TEnemy& FreeOne(int32_t kind, long double x, long double y) {
    EXPECT_TRUE(FreeEnemy(kind, x, y));
    for (TEnemy& e : Game.Enemies)
      if (e.Active && e.Kind == kind && e.X == x && e.Y == y) return e;
    return Game.Enemies[0];
  }
};

TEST_F(EnemyTest, EachKindTakesKindPlusOneHitsAndPaysOnTheLast) {
  struct Case { int32_t kind; int32_t points; };
  for (const Case c : {Case{1, 50}, Case{2, 75}, Case{3, 100}}) {
    Game.SetScore(1000);
    TEnemy& enemy = FreeOne(c.kind, 2, 4);
    EXPECT_EQ(enemy.HitPoints, c.kind + 1);
    EXPECT_TRUE(MeshVisible(enemy.Sprite.Mesh));
    iSoundStop(enemy.HitSound, 0);  // a hit sound still playing is not started again
    const int hitStarts = SoundStarts(enemy.HitSound);
    const int deathStarts = SoundStarts(enemy.DeathSound);
    enemy.Hit();
    EXPECT_EQ(SoundStarts(enemy.HitSound), hitStarts + 1);
    for (int i = 1; i < c.kind; ++i) enemy.Hit();
    EXPECT_TRUE(enemy.Active);
    EXPECT_EQ(Game.GetScore(), 1000);
    enemy.Hit();
    EXPECT_FALSE(enemy.Active);
    EXPECT_FALSE(MeshVisible(enemy.Sprite.Mesh));
    EXPECT_EQ(SoundStarts(enemy.DeathSound), deathStarts + 1);
    EXPECT_EQ(Game.GetScore(), 1000 + c.points);
    const EnemyBurst& burst = Game.EnemyBursts[enemy.Slot];
    EXPECT_TRUE(burst.Active);
    EXPECT_EQ(double(burst.X), 2.0);
    EXPECT_EQ(double(burst.Y), 4.0);
    EXPECT_EQ(double(burst.Age), 0.0);
  }
}

TEST_F(EnemyTest, OnlyThreeOfAKindAreOutAtOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeEnemy(2, i, 0));
  EXPECT_FALSE(FreeEnemy(2, 5, 0));
  EXPECT_TRUE(FreeEnemy(3, 5, 0));
  // Slots follow the pool: kind 2's three are entries 3, 4 and 5.
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(Game.Enemies[i].Kind, 2);
    EXPECT_EQ(Game.Enemies[i].Slot, i);
    EXPECT_TRUE(Game.Enemies[i].Active);
  }
}

TEST_F(EnemyTest, EdgesTurnItBackWithASmallSwerve) {
  struct Case { long double x, y; double heading; };
  const Case cases[] = {
    {12.5L, 0, 3 * kPi / 2},   // past the right edge: left
    {-12.5L, 0, kPi / 2},      // past the left edge: right
    {0, 10.5L, kPi},           // above the top: down
    {0, -6.5L, 0},             // below the bottom: up
    {12.5L, 10.5L, kPi},       // a corner: the later test wins
    {-12.5L, -6.5L, 0},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 20; ++i)
      EXPECT_LE(AngleOff(EnemyEdgeAngle(c.x, c.y, 1.0L), c.heading), 0.4 + 1e-12) << c.x << ", " << c.y;
  EXPECT_EQ(double(EnemyEdgeAngle(0, 0, 1.25L)), 1.25);  // inside its area it keeps its way
  EXPECT_EQ(double(EnemyEdgeAngle(12, 10, 1.25L)), 1.25); // the edges themselves are inside
}

TEST_F(EnemyTest, FreedLowItClimbsBackAboveMinusSix) {
  TEnemy& enemy = FreeOne(1, 0, -9);
  enemy.TurnCountdown = 1000;  // no random turn meanwhile
  int frames = 0;
  while (enemy.Y < -6 && frames < 200) {
    enemy.Update(Frames.FrameStep);
    ++frames;
    EXPECT_LE(AngleOff(enemy.Angle, 0), 0.4 + 1e-12);
  }
  EXPECT_GE(enemy.Y, -6);
  EXPECT_LT(frames, 40);  // 3 units at about 0.1 a step
}

TEST_F(EnemyTest, RandomTurnsComeEvery50To199Frames) {
  TEnemy& enemy = FreeOne(1, 0, 2);
  enemy.Speed = 0;  // stays in the middle, away from the edges
  enemy.TurnCountdown = 1;
  enemy.Update(Frames.FrameStep);
  EXPECT_GE(enemy.TurnCountdown, 50);
  EXPECT_LE(enemy.TurnCountdown, 199);
  EXPECT_GE(enemy.Angle, 0);
  EXPECT_LT(enemy.Angle, 6);
  const int32_t next = enemy.TurnCountdown;
  const long double angle = enemy.Angle;
  for (int i = 0; i < next - 1; ++i) enemy.Update(Frames.FrameStep);
  EXPECT_EQ(double(enemy.Angle), double(angle));
  EXPECT_EQ(enemy.TurnCountdown, 1);
}

TEST_F(EnemyTest, MovesAlongItsAngle) {
  TEnemy& enemy = FreeOne(3, 0, 0);
  enemy.TurnCountdown = 1000;
  enemy.Angle = kPi / 2;  // right
  Frames.FrameStep = 2;
  enemy.Update(Frames.FrameStep);
  EXPECT_NEAR(double(enemy.X), 0.2, 1e-12);
  EXPECT_NEAR(double(enemy.Y), 0.0, 1e-12);
}

TEST(EnemyFrames, TheAnimationRunsUpAndDown) {
  bool up = false;
  int32_t frame = 0;  // a fresh enemy
  std::vector<int32_t> seen;
  for (int i = 0; i < 10; ++i) seen.push_back(frame = NextEnemyFrame(frame, up));
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4, 5, 4, 3, 2, 1, 2, 3}));
}

TEST_F(EnemyTest, ABallBouncesOffAnEnemyAndAnArmouredOnePassesThrough) {
  TEnemy& enemy = FreeOne(3, 0, 0);
  Fly(0, -1.3L, 0);  // coming straight up into its bottom face
  Ball().Update(Frames.FrameStep);
  EXPECT_EQ(enemy.HitPoints, 3);
  EXPECT_GT(AngleOff(Ball().Angle, 0), kPi / 2);  // turned back down

  Fly(0, -1.3L, 0, kArmouredBall);
  Ball().Update(Frames.FrameStep);
  EXPECT_EQ(enemy.HitPoints, 2);
  EXPECT_EQ(double(Ball().Angle), 0.0);  // armour goes straight on
  EXPECT_NEAR(double(Ball().Y), -1.1, 1e-12);
}

} // namespace
