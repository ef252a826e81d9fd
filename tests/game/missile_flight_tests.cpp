// The bat's missiles: launch from the gun, the climb, hits on blocks and enemies (both in one frame), the
// triple shot of the largest bat, and the freeze and removal while the bat explodes.
#include <gtest/gtest.h>

#include "bonus_fixture.h"

namespace {

using piecestest::MeshVisible;

class MissileTest : public piecestest::PiecesTest {
protected:
  // A level with a type-10 block in row 5, column 10 (centre x = -0.8, y = 6) and a type-1 block beside it.
  void SetUp() override {
    PiecesTest::SetUp();
    playtest::LevelCells level;
    level.Set(5, 10, 10).Set(5, 12, 1).Set(1, 1, 1);
    StartLevel({level});
    Game.SetScore(0);
    Ball().Flying = true;  // the ball is away: fire presses only shoot
    Ball().Y = -5;
    Ball().X = 14;
  }
  void ArmGun(uint8_t size, int32_t ammo) {
    Game.Bat.Size = size;
    Game.Bat.Mode = kBatModeGun;
    Game.Bat.SetSize(size, kBatModeGun);
    Game.SetAmmo(ammo);
  }
  void PressFire() {
    iHostKey(Settings.KeyFire, true);
    Game.Bat.Update(Frames.FrameStep);
    iHostKey(Settings.KeyFire, false);
  }
  std::vector<const TBitaMissile*> InFlight() const {
    std::vector<const TBitaMissile*> out;
    for (const TBitaMissile& m : Game.Bat.Missiles)
      if (m.Active) out.push_back(&m);
    return out;
  }
};

TEST_F(MissileTest, AMissileThatMeetsNothingLeavesAfterAbout62Steps) {
  Game.Bat.X = 12;  // under no block
  ArmGun(1, 5);
  PressFire();
  auto flying = InFlight();
  ASSERT_EQ(flying.size(), 1u);
  TBitaMissile& missile = const_cast<TBitaMissile&>(*flying[0]);
  EXPECT_NEAR(double(missile.Y), -7.5, 1e-12);
  EXPECT_TRUE(MeshVisible(missile.Sprite.Mesh));
  EXPECT_EQ(Game.GetAmmo(), 4);
  int steps = 0;
  while (missile.Active && steps < 500) {
    missile.Update(Frames.FrameStep);
    ++steps;
  }
  EXPECT_NEAR(steps, 62, 1);
  EXPECT_FALSE(MeshVisible(missile.Sprite.Mesh));
}

TEST_F(MissileTest, TheLargestBatFiresThreeAndTheSmallerOnesOne) {
  ArmGun(4, 5);
  Game.Bat.X = 0;
  PressFire();
  auto flying = InFlight();
  ASSERT_EQ(flying.size(), 3u);
  std::vector<double> xs;
  for (const TBitaMissile* m : flying) xs.push_back(double(m->X));
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<double>{-3.5, 0, 3.5}));
  EXPECT_EQ(Game.GetAmmo(), 2);
  PressFire();  // two left: two shots, then back to the normal bat
  EXPECT_EQ(InFlight().size(), 5u);
  EXPECT_EQ(Game.GetAmmo(), 0);
  EXPECT_EQ(Game.Bat.Mode, kBatModeNormal);

  for (TBitaMissile& m : Game.Bat.Missiles) m.Active = false;
  ArmGun(3, 5);
  PressFire();
  EXPECT_EQ(InFlight().size(), 1u);
  EXPECT_EQ(Game.GetAmmo(), 4);
}

TEST_F(MissileTest, AMissileDestroysATypeTenBlockForThreeHundred) {
  TBlock* block = BlockAt(5, 10);
  ASSERT_NE(block, nullptr);
  TBitaMissile& missile = Game.Bat.Missiles[0];
  missile.Launch(block->X, 3);
  int steps = 0;
  while (missile.Active && steps < 100) {
    missile.Update(Frames.FrameStep);
    ++steps;
  }
  EXPECT_FALSE(block->Alive);
  EXPECT_EQ(Game.GetScore(), 300);
  EXPECT_LT(missile.Y, 11);  // it ended at the block, not at the top
  EXPECT_FALSE(MeshVisible(missile.Sprite.Mesh));
}

TEST_F(MissileTest, OneMissileHitsABlockAndAnEnemyInTheSameFrame) {
  TBlock* block = BlockAt(5, 12);  // type 1 at x = 2.4, y = 6
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(FreeEnemy(1, block->X, block->Y - 1.0L));
  TEnemy& enemy = Game.Enemies[0];
  TBitaMissile& missile = Game.Bat.Missiles[0];
  missile.Launch(block->X, block->Y - 1.2L);  // its box reaches both
  missile.Update(Frames.FrameStep);
  EXPECT_FALSE(missile.Active);
  EXPECT_FALSE(block->Alive);
  EXPECT_EQ(enemy.HitPoints, 1);
  EXPECT_EQ(Game.GetScore(), 20);
}

TEST_F(MissileTest, MissilesFreezeWhileTheBatExplodesAndVanishAtTheSixthStep) {
  Game.Bat.X = 12;
  ArmGun(1, 5);
  PressFire();
  ASSERT_EQ(InFlight().size(), 1u);
  const TBitaMissile& missile = *InFlight()[0];
  const long double y = missile.Y;
  Ball().Alive = false;  // the last ball is lost: the bat blows up
  Ball().Flying = false;
  bool vanished = false;
  for (int i = 0; i < 60 && !vanished; ++i) {
    Advance(20);
    Game.Bat.Update(Frames.FrameStep);
    if (missile.Active) {
      EXPECT_EQ(double(missile.Y), double(y));
    }
    vanished = !missile.Active;
  }
  EXPECT_TRUE(Game.Bat.Exploding);
  EXPECT_TRUE(vanished);
  EXPECT_GE(Game.Bat.ExplosionSteps, 6);
  EXPECT_FALSE(MeshVisible(missile.Sprite.Mesh));
}

} // namespace
