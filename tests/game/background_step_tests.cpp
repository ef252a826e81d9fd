// The background step of play: the scrolling layers, the arc that shows the time left, and the launch of
// drifting asteroids.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus_fixture.h"
#include "play/background.h"

namespace {

using piecestest::MeshVisible;

TEST(ArcPath, TheArcCrossesTheSkyAsTheClockRunsDown) {
  const ScreenPoint start = ArcPosition(290, 290.1L);
  EXPECT_GT(start.X, 799.7L);
  EXPECT_LT(start.X, 800);
  EXPECT_NEAR(double(start.Y), 46.7, 0.1);
  const ScreenPoint half = ArcPosition(145.05L, 290.1L);
  EXPECT_NEAR(double(half.X), 400, 1e-9);
  EXPECT_NEAR(double(half.Y), 100, 1e-9);
  const ScreenPoint over = ArcPosition(-10, 290.1L);
  EXPECT_LT(over.X, 0);  // in overtime it has left the screen
}

class BackgroundTest : public piecestest::PiecesTest {};

TEST_F(BackgroundTest, LayersScrollAndComeBackOnTop) {
  Game.BackgroundKind = kBackgroundScrolling;
  Game.SetBackgroundPictures();
  Frames.FrameStep = 1;
  Game.UpdateBackground(Frames.FrameStep);
  EXPECT_NEAR(Game.BackSlowA.GetY(), 301, 1e-3);
  EXPECT_NEAR(Game.BackSlowB.GetY(), -299, 1e-3);
  EXPECT_NEAR(Game.BackFastA.GetY(), 302, 1e-3);
  EXPECT_NEAR(Game.BackFastB.GetY(), -298, 1e-3);
  Frames.FrameStep = 300;  // the fast layer's first picture passes 900 and goes back up by 1200
  Game.UpdateBackground(Frames.FrameStep);
  EXPECT_NEAR(Game.BackSlowA.GetY(), 601, 1e-3);
  EXPECT_NEAR(Game.BackSlowB.GetY(), 1, 1e-3);
  EXPECT_NEAR(Game.BackFastA.GetY(), 902 - 1200, 1e-3);
  EXPECT_NEAR(Game.BackFastB.GetY(), 302, 1e-3);
  EXPECT_NEAR(Game.BackFastA.GetX(), 400, 1e-3);
}

TEST_F(BackgroundTest, TheArcStandsAtTheMiddleWithHalfTheTimeGone) {
  Game.BackgroundKind = kBackgroundArc;
  Game.ArcTimeStart = 200;
  Game.ArcTime = 100;
  Game.UpdateBackground(Frames.FrameStep);
  EXPECT_NEAR(Game.ArcSprite.GetX(), 400, 1e-3);
  EXPECT_NEAR(Game.ArcSprite.GetY(), 100, 1e-3);
}

TEST_F(BackgroundTest, WhenTheTimerRunsOutEveryIdleAsteroidSetsOff) {
  Game.BackgroundKind = kBackgroundScrolling;
  for (TAsteroid& a : Game.Asteroids) a.Active = false;
  Game.Asteroids[3].Active = true;  // already on its way: left alone
  Game.Asteroids[3].X = 1;
  Game.Asteroids[3].Y = 1;
  Game.Asteroids[3].Speed = 0;
  Game.AsteroidTimer = 0.01L;
  Frames.FrameStep = 1;
  Game.UpdateBackground(Frames.FrameStep);
  for (int i = 0; i < kAsteroidCount; ++i) {
    const TAsteroid& a = Game.Asteroids[i];
    if (i == 3) {
      EXPECT_EQ(double(a.X), 1.0);
      continue;
    }
    EXPECT_TRUE(a.Active) << i;
    EXPECT_TRUE(MeshVisible(a.Sprite.Mesh));
    const double tenths = double(a.Speed) * 10;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-9);  // 0.1, 0.2 or 0.3
    EXPECT_GE(std::round(tenths), 1);
    EXPECT_LE(std::round(tenths), 3);
    // Launched just above or below the screen at a whole x, then moved one step.
    EXPECT_LE(std::fabs(double(a.X)), 17.3);
  }
  EXPECT_GE(Game.AsteroidTimer, 1.5L);
  EXPECT_LT(Game.AsteroidTimer, 3.0L);
}

TEST_F(BackgroundTest, NoAsteroidsSetOffOnTheStillBackgrounds) {
  for (uint8_t kind : {kBackgroundArc, kBackgroundOrbits}) {
    Game.BackgroundKind = kind;
    for (TAsteroid& a : Game.Asteroids) a.Active = false;
    Game.AsteroidTimer = -1;
    Game.UpdateBackground(Frames.FrameStep);
    for (const TAsteroid& a : Game.Asteroids) EXPECT_FALSE(a.Active);
  }
}

} // namespace
