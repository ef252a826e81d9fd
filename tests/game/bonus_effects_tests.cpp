// What a caught bonus does to the bat, the balls, the clock, the counters, the drone and the floor, and how a
// bonus falls, animates, is caught or lost.
#include <gtest/gtest.h>

#include "bonus_fixture.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "pieces/bonus.h"

namespace {

using piecestest::MeshTexture;
using piecestest::MeshVisible;
using piecestest::SoundStarts;

int BallsInPlay() {
  int n = 0;
  for (const TBubble& ball : Game.Balls) n += ball.Alive;
  return n;
}

class BonusEffect : public piecestest::PiecesTest {
protected:
  void Catch(int32_t kind) { Game.ApplyBonus(kind); }
};

TEST_F(BonusEffect, ExtraBallsJoinAtTheFirstBallInPlay) {
  Ball().X = 3;
  Ball().Y = -4;
  Ball().Flying = true;
  Catch(1);
  ASSERT_EQ(BallsInPlay(), 3);
  for (int i = 1; i <= 2; ++i) {
    const TBubble& ball = Game.Balls[i];
    EXPECT_TRUE(ball.Alive && ball.Flying);
    EXPECT_EQ(double(ball.X), 3.0);
    EXPECT_EQ(double(ball.Y), -4.0);
    EXPECT_GE(double(ball.Angle), 0.0);
    EXPECT_LE(double(ball.Angle), 2.9 + 1e-12);  // from straight up round to nearly straight down
    EXPECT_TRUE(MeshVisible(ball.BallSprite.Mesh));
    EXPECT_TRUE(MeshVisible(ball.GlareSprite.Mesh));
  }
  EXPECT_EQ(Game.GetScore(), 1050);
}

TEST_F(BonusEffect, ExtraBallsAddNoneWhenEveryBallOrNoBallIsInPlay) {
  for (TBubble& ball : Game.Balls) ball.Alive = true;
  Catch(1);
  EXPECT_EQ(BallsInPlay(), kBallCount);
  EXPECT_EQ(Game.GetScore(), 1050);  // the points come all the same

  for (TBubble& ball : Game.Balls) ball.Alive = false;
  Catch(1);
  EXPECT_EQ(BallsInPlay(), 0);
}

TEST_F(BonusEffect, GrowAndShrinkWalkTheSizesAndStopAtTheEnds) {
  struct Step { int32_t kind; uint8_t size; double halfWidth; int32_t score; };
  const Step steps[] = {
    {2, 3, 3.68, 1050}, {2, 4, 4.68, 1100}, {2, 4, 4.68, 1150},  // size 4 stays
    {3, 3, 3.68, 1000}, {3, 1, 2.8, 850},   {3, 2, 1.88, 700},
    {3, 2, 1.88, 550},                                            // size 2 stays
  };
  for (const Step& s : steps) {
    const int starts = SoundStarts(Game.Bat.BonusSounds[s.kind - 1]);
    Catch(s.kind);
    EXPECT_EQ(SoundStarts(Game.Bat.BonusSounds[s.kind - 1]), starts + 1);  // even when the size stays
    EXPECT_EQ(Game.Bat.Size, s.size) << "kind " << s.kind;
    EXPECT_NEAR(double(Game.Bat.HalfWidth), s.halfWidth, 1e-12);
    EXPECT_EQ(Game.GetScore(), s.score);
  }
}

TEST_F(BonusEffect, SpeedBonusesReachEveryBallAndStopAtTheirLimits) {
  for (int i = 0; i < 5; ++i) Catch(4);
  for (const TBubble& ball : Game.Balls) {  // balls out of play too
    EXPECT_EQ(ball.SpeedLevel, 4);
    EXPECT_NEAR(double(ball.Speed), 0.3, 1e-12);
  }
  for (int i = 0; i < 9; ++i) Catch(5);
  EXPECT_EQ(Game.Balls[19].SpeedLevel, -4);
  EXPECT_NEAR(double(Game.Balls[19].Speed), 0.1, 1e-12);
}

TEST_F(BonusEffect, ExtraLifeStopsAtNinetyNine) {
  const int starts = SoundStarts(Game.Bat.BonusSounds[bkExtraLife - 1]);
  Catch(6);
  EXPECT_EQ(SoundStarts(Game.Bat.BonusSounds[bkExtraLife - 1]), starts + 1);  // its own sound, Bonus6
  EXPECT_EQ(Game.GetLives(), 4);
  Game.SetLives(99);
  Catch(6);
  EXPECT_EQ(Game.GetLives(), 99);
}

TEST_F(BonusEffect, LoseALifeKeepsPlayGoingUntilTheLastLife) {
  Game.SetLives(2);
  Fly(5, 0, 1);
  Catch(7);
  EXPECT_EQ(Game.GetLives(), 1);
  EXPECT_TRUE(Ball().Alive && Ball().Flying);  // no reset: the ball flies on
  EXPECT_EQ(double(Ball().X), 5.0);
  EXPECT_FALSE(Game.GameOverPending);
  EXPECT_EQ(Game.GetScore(), 850);

  Catch(7);  // the last life: the game ends
  EXPECT_EQ(Game.GetLives(), 1);
  EXPECT_TRUE(Game.GameOverPending);
  EXPECT_FALSE(Ball().Flying);           // back on the bat, which slides in again
  EXPECT_TRUE(Game.BatEntering);
}

// The last life ends the game the same way whether a lose-a-life bonus takes it or the bat blows up: the bat
// and balls reset, the picture, and the game-over sound at the effects volume.
TEST_F(BonusEffect, BothWaysOfLosingTheLastLifeEndTheGameAlike) {
  Settings.SoundVolume = 30;
  const float effectsVolume = VolumeFromSetting(30);
  for (const bool byBonus : {true, false}) {
    SCOPED_TRACE(byBonus ? "lose-a-life bonus" : "bat blown up");
    Game.SetLives(1);
    Game.GameOverPending = false;
    iSoundStop(Game.GameOverSound, 0);  // a sound still playing is not started again
    const int startsBefore = SoundStarts(Game.GameOverSound);
    if (byBonus) {
      Catch(bkLoseLife);
    } else {
      Ball().Alive = false;
      for (int frame = 0; frame < 200 && !Game.GameOverPending; ++frame) {
        Advance(13);
        Game.Bat.Update(Frames.FrameStep);
      }
    }
    EXPECT_TRUE(Game.GameOverPending);
    EXPECT_EQ(Game.GetLives(), 1);
    EXPECT_TRUE(Game.BatEntering);
    EXPECT_TRUE(Ball().Alive && !Ball().Flying);
    EXPECT_TRUE(Scene.GameOverPicture.Mesh == 0 || MeshVisible(Scene.GameOverPicture.Mesh));
    EXPECT_EQ(SoundStarts(Game.GameOverSound), startsBefore + 1);
    for (const EngineSoundView& sound : iHostSounds())
      if (sound.handle == Game.GameOverSound) { EXPECT_FLOAT_EQ(sound.volume, effectsVolume); }
  }
}

TEST_F(BonusEffect, GunLoadsTwelveMissilesAndStickyKeepsThem) {
  Catch(8);
  EXPECT_EQ(Game.Bat.Mode, kBatModeGun);
  EXPECT_EQ(Game.GetAmmo(), 12);
  EXPECT_TRUE(MeshVisible(Game.Bat.GunSprite.Mesh));
  Catch(10);
  EXPECT_EQ(Game.Bat.Mode, kBatModeSticky);
  EXPECT_EQ(Game.GetAmmo(), 12);
  EXPECT_FALSE(MeshVisible(Game.Bat.GunSprite.Mesh));
  Catch(8);
  EXPECT_EQ(Game.Bat.Mode, kBatModeGun);
  EXPECT_EQ(Game.GetAmmo(), 24);
  EXPECT_EQ(Game.GetScore(), 1150);
}

TEST_F(BonusEffect, ArmourReachesEveryBall) {
  Catch(9);
  ASSERT_NE(Game.BallArmoredTex, 0);
  for (const TBubble& ball : Game.Balls) {
    EXPECT_EQ(ball.BallKind, kArmouredBall);
    EXPECT_EQ(MeshTexture(ball.BallSprite.Mesh), Game.BallArmoredTex);
  }
}

TEST_F(BonusEffect, ClockPointsDroneAndFloor) {
  const long double time = Game.LevelTime;
  Catch(11);
  EXPECT_NEAR(double(Game.LevelTime - time), 15, 1e-9);
  Catch(12);
  Catch(12);
  EXPECT_NEAR(double(Game.LevelTime - time), -15, 1e-9);
  EXPECT_EQ(Game.GetScore(), 1050 - 150 - 150);

  Game.SetScore(0);
  Catch(13);
  EXPECT_EQ(Game.GetScore(), 150);
  Catch(14);
  EXPECT_EQ(Game.GetScore(), 700);

  // The drone starts under the last ball in play (highest number).
  Game.Balls[4].Alive = true;
  Game.Balls[4].X = -7;
  Catch(15);
  EXPECT_TRUE(Game.DroneActive);
  EXPECT_EQ(double(Game.DroneTime), 30.0);
  EXPECT_EQ(double(Game.DroneX), -7.0);
  EXPECT_TRUE(MeshVisible(Game.DroneSprite.Mesh));

  Catch(16);
  EXPECT_TRUE(Game.FloorActive);
  EXPECT_TRUE(MeshVisible(Game.FloorSprite.Mesh));

  Game.SetScore(0);
  Catch(17);  // no such kind: the points only
  EXPECT_EQ(Game.GetScore(), 50);
}

// ---- The falling capsule -------------------------------------------------------------------------------

class FallingBonus : public BonusEffect {
protected:
  TBonus& Drop(int32_t kind, long double x, long double y) {
    EXPECT_TRUE(DropBonus(kind, x, y));
    for (TBonus& b : Game.Bonuses)
      if (b.Active && b.Kind == kind && b.X == x && b.Y == y) return b;
    return Game.Bonuses[0];
  }
};

TEST_F(FallingBonus, AMissedBonusFallsOutAfterAboutThreeSeconds) {
  TBonus& bonus = Drop(13, 10, 10.8L);  // far from the bat at x = 0
  EXPECT_TRUE(MeshVisible(bonus.Sprite.Mesh));
  int frames = 0;
  while (bonus.Active && frames < 1000) {
    bonus.Update(Frames.FrameStep);
    ++frames;
  }
  EXPECT_NEAR(frames, 248, 1);  // 0.1 a step from 10.8 to below -14: about 3.2 seconds of 13 ms
  EXPECT_FALSE(MeshVisible(bonus.Sprite.Mesh));
  EXPECT_EQ(Game.GetScore(), 1000);
}

TEST_F(FallingBonus, TheBatCatchesItAndItsEffectFollows) {
  TBonus& bonus = Drop(6, 0, -7);
  int frames = 0;
  while (bonus.Active && frames < 100) {
    bonus.Update(Frames.FrameStep);
    ++frames;
  }
  EXPECT_FALSE(bonus.Active);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(Game.GetLives(), 4);
  EXPECT_EQ(Game.GetScore(), 1050);
  EXPECT_FALSE(MeshVisible(bonus.Sprite.Mesh));
}

TEST_F(FallingBonus, ItHangsWhileTheBatExplodes) {
  TBonus& bonus = Drop(6, 0, -9);  // already touching the bat
  Game.Bat.Exploding = true;
  for (int i = 0; i < 50; ++i) bonus.Update(Frames.FrameStep);
  EXPECT_TRUE(bonus.Active);
  EXPECT_EQ(double(bonus.Y), -9.0);
  EXPECT_EQ(Game.GetLives(), 3);
  Game.Bat.Exploding = false;
  bonus.Update(Frames.FrameStep);
  EXPECT_FALSE(bonus.Active);
  EXPECT_EQ(Game.GetLives(), 4);
}

TEST_F(FallingBonus, OnlyThreeOfAKindFallAtOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DropBonus(5, i, 5));
  EXPECT_FALSE(DropBonus(5, 9, 5));
  EXPECT_TRUE(DropBonus(4, 9, 5));  // another kind still has its own three
}

} // namespace
