// Asteroids: the orbits of background 3, the drift of background 1 and the twelve-picture animation.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus_fixture.h"
#include "play/background.h"

namespace {

using piecestest::FindMesh;
using piecestest::MeshTexture;

constexpr double kPi = 3.14159265358979323846;

// Pixels a mesh shows across and down (a scale of W * 20 / 256 shows W pixels).
std::pair<double, double> MeshPixels(int mesh) {
  const EngineMeshView* m = FindMesh(mesh);
  if (!m) return {-1, -1};
  return {m->scale.x * 256.0 / 20, m->scale.y * 256.0 / 20};
}

class AsteroidTest : public piecestest::PiecesTest {
protected:
  void SetUp() override {
    PiecesTest::SetUp();
    for (TAsteroid& a : Game.Asteroids) a.Active = false;
  }
};

TEST_F(AsteroidTest, OrbitsGrowWithTheirNumber) {
  struct Case { int number; double radius, width, height; };
  for (const Case c : {Case{1, 4, 18, 17.667}, Case{2, 5, 36, 35.333}, Case{4, 7, 72, 70.667}}) {
    TAsteroid& a = Game.Asteroids[c.number - 1];
    a.StartOrbit(c.number);
    EXPECT_TRUE(a.Active);
    EXPECT_EQ(double(a.Radius), c.radius);
    const auto [w, h] = MeshPixels(a.Sprite.Mesh);
    EXPECT_NEAR(w, c.width, 0.01);
    EXPECT_NEAR(h, c.height, 0.01);
    // The ellipse is turned by pi/4 +- 0.3 .. 0.48.
    const double tilt = std::fabs(double(a.Tilt) - kPi / 4);
    EXPECT_GE(tilt, 0.3 - 1e-12);
    EXPECT_LE(tilt, 0.48 + 1e-12);
    EXPECT_GE(a.OrbitAngle, 0);
    EXPECT_LE(a.OrbitAngle, 5.9L + 1e-12L);
  }
}

TEST_F(AsteroidTest, TwoToFourAsteroidsGoIntoOrbit) {
  for (int run = 0; run < 20; ++run) {
    for (TAsteroid& a : Game.Asteroids) a.Active = false;
    Game.StartOrbitingAsteroids();
    int n = 0;
    while (n < kAsteroidCount && Game.Asteroids[n].Active) ++n;
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 4);
    for (int i = n; i < kAsteroidCount; ++i) EXPECT_FALSE(Game.Asteroids[i].Active);
  }
}

TEST_F(AsteroidTest, AnOrbitingAsteroidFollowsItsEllipse) {
  Game.BackgroundKind = kBackgroundOrbits;
  TAsteroid& a = Game.Asteroids[0];
  a.StartOrbit(1);
  a.Tilt = 0;  // an upright ellipse: 4 across, 8 up and down, centred on (-2, -2)
  a.OrbitAngle = -0.01L;
  Frames.FrameStep = 5;  // the orbit steps per frame, whatever the frame's length
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_NEAR(double(a.X), 2.0, 1e-9);
  EXPECT_NEAR(double(a.Y), -2.0, 1e-9);
  a.OrbitAngle = kPi / 2 - 0.01;
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_NEAR(double(a.X), -2.0, 1e-9);
  EXPECT_NEAR(double(a.Y), 6.0, 1e-9);
  const EngineMeshView* m = FindMesh(a.Sprite.Mesh);
  ASSERT_NE(m, nullptr);
  // Drawn 0.4 units above its point: pixel ((x + 16) / 32 * 800, (12 - y - 0.4) / 24 * 600).
  EXPECT_NEAR(m->location.x * 8 + 400, (-2.0 + 16) / 32 * 800, 0.01);
  EXPECT_NEAR(300 - m->location.y * 8, (12 - 6.0 - 0.4) / 24 * 600, 0.01);
  a.OrbitAngle = 2 * kPi - 0.005;
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_NEAR(double(a.OrbitAngle), 0.005, 1e-9);  // wrapped round
}

TEST_F(AsteroidTest, ADriftingAsteroidLeavesPastItsBounds) {
  Game.BackgroundKind = kBackgroundScrolling;
  TAsteroid& a = Game.Asteroids[0];
  a.Active = true;
  a.Sprite.Show();
  a.X = 0;
  a.Y = 16;
  a.Direction = 1.5L;  // sin 1.5 is nearly 1: up and out
  a.Speed = 0.3L;
  int frames = 0;
  while (a.Active && frames < 100) {
    a.Update(Frames.FrameStep, Game.BackgroundKind);
    ++frames;
  }
  EXPECT_FALSE(a.Active);
  EXPECT_GT(std::fabs(double(a.Y)), 18);
  EXPECT_LT(std::fabs(double(a.Y)), 18.31);
  EXPECT_EQ(frames, 7);
  EXPECT_FALSE(piecestest::MeshVisible(a.Sprite.Mesh));
}

TEST_F(AsteroidTest, TheAnimationTurnsAtMostEvery70Ms) {
  Game.BackgroundKind = kBackgroundOrbits;
  TAsteroid& a = Game.Asteroids[0];
  a.StartOrbit(1);
  a.Frame = 12;
  a.LastFrameTick = clock.ms;
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_EQ(a.Frame, 12);
  Advance(70);
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_EQ(a.Frame, 12);  // exactly 70 ms is not yet more than 70
  Advance(1);
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_EQ(a.Frame, 1);   // after 12 comes 1
  EXPECT_EQ(MeshTexture(a.Sprite.Mesh), Game.AsteroidTex[0]);
  a.Update(Frames.FrameStep, Game.BackgroundKind);
  EXPECT_EQ(a.Frame, 1);
}

TEST_F(AsteroidTest, ReinitKeepsTheAsteroidWhereItWas) {
  TAsteroid& a = Game.Asteroids[2];
  a.StartOrbit(3);
  a.Frame = 7;
  const long double tilt = a.Tilt, radius = a.Radius;
  a.Reinit();
  EXPECT_TRUE(a.Active);
  EXPECT_EQ(a.Frame, 7);
  EXPECT_EQ(double(a.Tilt), double(tilt));
  EXPECT_EQ(double(a.Radius), double(radius));
  EXPECT_EQ(MeshTexture(a.Sprite.Mesh), Game.AsteroidTex[6]);
  const auto [w, h] = MeshPixels(a.Sprite.Mesh);
  EXPECT_NEAR(w, 54, 0.01);  // a fresh sprite at the first size until the next orbit or launch
  EXPECT_NEAR(h, 53, 0.01);
}

} // namespace
