// The drone along the bottom: it follows the balls in play, goes after 30 seconds, and bounces a ball that
// falls onto it from above (pushing out one found inside it).
#include <gtest/gtest.h>

#include <numbers>

#include "bonus_fixture.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

class Drone : public piecestest::PiecesTest {
protected:
  void SetUp() override {
    PiecesTest::SetUp();
    Game.DroneActive = true;
    Game.DroneTime = 30;
    Game.DroneX = 0;
    Game.DroneSprite.Show();
    Game.Bat.X = 12;                 // out of the way of the balls
    Game.Bat.Reposition();
  }
};

TEST_F(Drone, FollowsTheBallInPlayAndNotALostOne) {
  Ball().Alive = true;               // held on the bat, at the right
  Ball().X = Game.Bat.X;
  Game.Balls[1].Alive = false;       // a lost ball at the left counts for nothing
  Game.Balls[1].X = -12;
  Game.UpdatePlay(Frames.FrameStep);
  EXPECT_NEAR(double(Game.DroneX), 0.15, 1e-12);
  for (int frame = 0; frame < 200; ++frame) Game.UpdatePlay(Frames.FrameStep);
  // It stops within a unit of the ball.
  EXPECT_GE(double(Game.DroneX), double(Game.Bat.X - 1));
  EXPECT_LT(double(Game.DroneX), double(Game.Bat.X - 1 + 0.15L));
}

TEST_F(Drone, GoesAfterThirtySeconds) {
  Frames.FrameStep = 10;                    // 0.13 s a frame
  int frames = 0;
  while (Game.DroneActive && frames < 1000) {
    Game.UpdatePlay(Frames.FrameStep);
    ++frames;
  }
  EXPECT_EQ(frames, 231);            // 231 x 0.13 s is the first past 30 s
  EXPECT_FALSE(piecestest::MeshVisible(Game.DroneSprite.Mesh));
}

TEST_F(Drone, BouncesOnlyABallFallingOntoItFromAbove) {
  const long double above = Game.DroneY + 0.9L, below = Game.DroneY - 0.9L;
  struct Case { const char* what; long double y, angle; bool bounces; };
  const Case cases[] = {
      {"falling from above", above, kPi, true},
      {"rising from above", above, 0, false},
      {"falling below it", below, kPi, false},
  };
  for (const Case& c : cases) {
    auto falling = [](long double angle) { return angle > kPi / 2 && angle < 3 * kPi / 2; };
    Fly(Game.DroneX, c.y, c.angle);
    Ball().Update(Frames.FrameStep);
    EXPECT_EQ(falling(Ball().Angle) != falling(c.angle), c.bounces) << c.what << ": angle " << double(Ball().Angle);
  }
}

TEST_F(Drone, PushesOutABallFoundInsideIt) {
  // A long frame (a step of one unit) from inside it, sideways and a little down, into its right-hand edge:
  // the bounce sends the ball back inside, and the push-out lifts it a unit.
  Frames.FrameStep = 5;
  Fly(Game.DroneX + 1.95L, Game.DroneY + 0.3L, kPi / 2 + 0.1L);
  Ball().Update(Frames.FrameStep);
  EXPECT_LT(double(Ball().X), double(Game.DroneX + 2.0L)) << "it bounced back";
  EXPECT_GT(double(Ball().Y), double(Game.DroneY + 1.0L)) << "and was pushed up";
}

}  // namespace
