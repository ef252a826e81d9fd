// The bat: keys and mouse, its limits, serving, the gun, and the explosion that costs a life or the game.
#include <gtest/gtest.h>

#include "core/scene_globals.h"
#include "play_fixture.h"

namespace {

using playtest::LevelCells;
using playtest::PlayTest;

// Each test starts a level with one block at row 1, column 1, so play begins with the ball held on
// the bat.
class BatControl : public PlayTest {
protected:
  void SetUp() override {
    PlayTest::SetUp();
    LevelCells level;
    level.Set(1, 1, 1);
    StartLevel({level});
  }
  // Runs only the bat's update, not the ball's, so the ball moves only as the bat carries or
  // serves it.
  void Frame() { Game.Bat.Update(Frames.FrameStep); }
  // Holds the key for exactly one bat frame and then releases it, so each call counts as one
  // press; the one-missile-per-press tests depend on this.
  void Press(int key) {
    iHostKey(key, true);
    Frame();
    iHostKey(key, false);
  }
  int ActiveMissiles() const {
    // Each Active flag adds 0 or 1 to the count.
    int n = 0;
    for (const TBitaMissile& m : Game.Bat.Missiles) n += m.Active;
    return n;
  }
  // Sets Size before SetSize and then sets Mode to gun as well. Flying is set and Y is moved to 5
  // so that fire presses cannot serve the ball. Size 1 fires one missile a press and size 4 fires
  // three.
  void Arm(int32_t size, int32_t ammo) {
    Game.Bat.Size = static_cast<uint8_t>(size);
    Game.Bat.SetSize(size, kBatModeGun);
    Game.Bat.Mode = kBatModeGun;
    Game.SetAmmo(ammo);
    Ball().Flying = true;  // the ball is away; the presses only fire
    Ball().Y = 5;
  }
};

// Holding left for one frame moves the bat by -0.3 and sets MoveDir to 1, and the held ball takes
// the same X.
TEST_F(BatControl, KeysMoveTheBatAndCarryTheHeldBall) {
  iHostKey(Settings.KeyLeft, true);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), -0.3, 1e-12);
  EXPECT_EQ(Game.Bat.MoveDir, 1);
  EXPECT_NEAR(double(Ball().X), -0.3, 1e-12);
  // Both keys: the two steps cancel and the last one names the direction.
  iHostKey(Settings.KeyRight, true);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), -0.3, 1e-12);
  EXPECT_EQ(Game.Bat.MoveDir, 2);
  iHostKey(Settings.KeyLeft, false);
  iHostKey(Settings.KeyRight, false);
  Frame();
  EXPECT_EQ(Game.Bat.MoveDir, 0);
}

// At X = -13, the left limit, a left step leaves X where it is, and MoveDir keeps the 2 it was
// given instead of becoming 1.
TEST_F(BatControl, TheBatStopsAtItsLimitAndKeepsItsDirection) {
  Game.Bat.X = -13;
  Game.Bat.MoveDir = 2;
  iHostKey(Settings.KeyLeft, true);
  Frame();
  iHostKey(Settings.KeyLeft, false);
  EXPECT_NEAR(double(Game.Bat.X), -13, 1e-12);
  EXPECT_EQ(Game.Bat.MoveDir, 2);
}

TEST_F(BatControl, ALongFrameCarriesTheBatToItsLimitAndNoFurther) {
  Frames.FrameStep = 60;                    // a frame of 780 ms: 18 field units of travel
  struct Case { long double from; int key; double to; };
  // From -12 or 12, a step of 18 would reach -30 or 30; the bat and the held ball are both held at
  // -13 or 13.
  for (const Case c : {Case{-12, Settings.KeyLeft, -13}, Case{12, Settings.KeyRight, 13}}) {
    Game.Bat.X = c.from;
    Ball().X = c.from;
    iHostKey(c.key, true);
    Frame();
    iHostKey(c.key, false);
    EXPECT_NEAR(double(Game.Bat.X), c.to, 1e-12);
    EXPECT_NEAR(double(Ball().X), c.to, 1e-12) << "the held ball goes along";
  }
}

// Serving sets the angle to 0 whatever it was before (2 here), raises the ball by 0.3 and gives it
// speed 0.2.
TEST_F(BatControl, FireServesTheHeldBall) {
  const long double y = Ball().Y;
  Ball().Angle = 2;
  Press(Settings.KeyFire);
  EXPECT_TRUE(Ball().Flying);
  EXPECT_EQ(double(Ball().Angle), 0.0);
  EXPECT_NEAR(double(Ball().Y), double(y + 0.3L), 1e-12);
  EXPECT_NEAR(double(Ball().Speed), 0.2, 1e-15);
  // A left click serves too.
  Game.ResetBatAndBalls();
  // ResetBatAndBalls puts the ball back on the bat. A click state of 1 held for one frame serves
  // it.
  Pointer.MouseClickState = 1;
  Frame();
  Pointer.MouseClickState = 0;
  EXPECT_TRUE(Ball().Flying);
}

TEST_F(BatControl, TheGunFiresOnePerPressAlternatingSidesFromTheRight) {
  Arm(1, 3);
  Game.Bat.GunSide = false;
  Press(Settings.KeyFire);
  ASSERT_EQ(ActiveMissiles(), 1);
  EXPECT_NEAR(double(Game.Bat.Missiles[0].X), double(Game.Bat.X + 1.5L), 1e-12);
  EXPECT_NEAR(double(Game.Bat.Missiles[0].Y), double(Game.Bat.Y + 2.5L), 1e-12);
  Press(Settings.KeyFire);
  EXPECT_NEAR(double(Game.Bat.Missiles[1].X), double(Game.Bat.X - 1.5L), 1e-12);
  EXPECT_EQ(Game.GetAmmo(), 1);
  EXPECT_EQ(Game.Bat.Mode, kBatModeGun);
  Press(Settings.KeyFire);
  EXPECT_EQ(Game.GetAmmo(), 0);
  EXPECT_EQ(Game.Bat.Mode, kBatModeNormal);  // the last missile ends gun mode
  Press(Settings.KeyFire);
  EXPECT_EQ(Game.GetAmmo(), 0);
}

TEST_F(BatControl, ALargeGunFiresThreeAPressAndStopsWhenTheAmmoRunsOut) {
  Arm(4, 5);
  Press(Settings.KeyFire);
  EXPECT_EQ(ActiveMissiles(), 3);
  EXPECT_EQ(Game.GetAmmo(), 2);
  Press(Settings.KeyFire);
  EXPECT_EQ(ActiveMissiles(), 5);
  EXPECT_EQ(Game.GetAmmo(), 0);
  EXPECT_EQ(Game.Bat.Mode, kBatModeNormal);
}

TEST_F(BatControl, WithEveryMissileInFlightNothingIsSpent) {
  Arm(1, 20);
  for (TBitaMissile& m : Game.Bat.Missiles) {
    m.Active = true;
    m.Y = -100;  // far below anything they could hit
  }
  Press(Settings.KeyFire);
  EXPECT_EQ(Game.GetAmmo(), 20);
}

// The cursor starts 40 pixels left of the desktop centre. The first frame steps -0.3 and puts the
// cursor back in the middle. The second frame still steps, to -0.6, and the third does not. A
// 3-pixel offset to the right then steps a full +0.3, so only the side of the offset counts, not
// its size.
TEST_F(BatControl, TheWindowedMouseGivesTwoStepsPerMovement) {
  Settings.Windowed = 1;
  const int w = platform::DesktopWidth(), h = platform::DesktopHeight();
  platform::SimulateCursor(w / 2 - 40, h / 2);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), -0.3, 1e-12);
  int x = 0, y = 0;
  platform::GetCursorPos(x, y);
  EXPECT_EQ(x, w / 2);  // put back in the middle of the desktop
  EXPECT_EQ(y, h / 2);
  Frame();  // found in the middle: this frame's step is the last
  EXPECT_NEAR(double(Game.Bat.X), -0.6, 1e-12);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), -0.6, 1e-12);
  platform::SimulateCursor(w / 2 + 3, h / 2);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), -0.3, 1e-12);
}

// A pointer at 0.7 moves the bat +0.3 and is reset to 0.5. The helpers give 1 left of centre, 0 at
// the centre (0.5, or 512 of 1024) and 2 right of it.
TEST_F(BatControl, TheFullScreenMouseMovesByTheEnginePointer) {
  Settings.Windowed = 0;
  iHostMouseMove(0.7f, 0.5f);
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), 0.3, 1e-12);
  EXPECT_NEAR(iMouseX(), 0.5f, 1e-6);  // reset to the middle
  Frame();
  EXPECT_NEAR(double(Game.Bat.X), 0.3, 1e-12);
  EXPECT_EQ(FullScreenMouseDir(0.2f), 1);
  EXPECT_EQ(FullScreenMouseDir(0.5f), 0);
  EXPECT_EQ(WindowedMouseDir(511, 1024), 1);
  EXPECT_EQ(WindowedMouseDir(512, 1024), 0);
  EXPECT_EQ(WindowedMouseDir(513, 1024), 2);
}

// Three lives and no ball alive: the explosion starts in the first frame, which is why the count
// starts at 1. Afterwards one life is gone, the bat re-enters from X = 19 and a new ball is alive.
TEST_F(BatControl, LosingTheLastBallCostsALifeAfterTheExplosion) {
  Game.SetLives(3);
  Ball().Alive = false;
  Frame();
  EXPECT_TRUE(Game.Bat.Exploding);
  int frames = 1;
  while (Game.Bat.Exploding && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(Game.Bat.Exploding);
  EXPECT_NEAR(frames, 78, 2);  // about one second of 13 ms frames
  EXPECT_EQ(Game.GetLives(), 2);
  EXPECT_NEAR(double(Game.Bat.X), 19, 1e-12);
  EXPECT_TRUE(Game.BatEntering);
  EXPECT_TRUE(Ball().Alive);
  EXPECT_FALSE(Game.GameOverPending);
}

// With one life, the count stays at 1 and the game-over flag is set instead. The picture check
// also passes when no picture mesh exists (handle 0).
TEST_F(BatControl, LosingTheLastBallOfTheLastLifeEndsTheGameOnce) {
  Game.SetLives(1);
  Ball().Alive = false;
  for (int frame = 0; frame < 200 && !Game.GameOverPending; ++frame) Frame();
  EXPECT_TRUE(Game.GameOverPending);
  EXPECT_EQ(Game.GetLives(), 1);
  bool pictureShown = false;
  for (const EngineMeshView& mesh : iHostMeshes())
    if (mesh.handle == Scene.GameOverPicture.Mesh) pictureShown = mesh.visible;
  EXPECT_TRUE(pictureShown || Scene.GameOverPicture.Mesh == 0);
  EXPECT_FALSE(Game.Bat.Exploding);
}

}  // namespace
