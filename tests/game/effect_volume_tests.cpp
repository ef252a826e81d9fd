// Every sound of play starts at the effects volume of the settings, whatever volume it was left at: the bat's
// explosion, the game-over sound (by every road to the end of the game), the gun's shot, the level's end.
#include <gtest/gtest.h>

#include <functional>

#include "bonus_fixture.h"
#include "core/music.h"

namespace {

using piecestest::PiecesTest;

class EffectVolume : public PiecesTest {
protected:
  // A new level of one block, three lives, no game over on the way.
  void Fresh() {
    playtest::LevelCells level;
    level.Set(1, 1, 1);
    StartLevel({level});
    Game.SetLives(3);
    Game.GameOverPending = false;
    Game.GameOverTimer = kGameOverWait;
  }
  // The engine volume `sound` was last given, -1 when there is no such sound.
  static double VolumeOf(int sound) {
    for (const EngineSoundView& view : iHostSounds())
      if (view.handle == sound) return view.volume;
    return -1;
  }
};

TEST_F(EffectVolume, EverySoundOfPlayStartsAtTheEffectsVolume) {
  struct Case {
    const char* what;
    std::function<int()> sound;      // the handle, read once the resources exist
    std::function<void()> cause;
  };
  auto loseTheBall = [this] {
    Ball().Alive = false;
    Game.Bat.Update(Frames.FrameStep);               // no ball left: the bat explodes
  };
  auto runOutTheExplosion = [&] {
    loseTheBall();
    for (int frame = 0; frame < 500 && !Game.GameOverPending; ++frame) Game.Bat.Update(Frames.FrameStep);
    ASSERT_TRUE(Game.GameOverPending);
  };
  auto fireTheGun = [this] {
    Game.Bat.Mode = kBatModeGun;
    Game.SetAmmo(5);
    Ball().Flying = true;            // the ball is away: the fire key only shoots
    Ball().Y = 5;
    iHostKey(Settings.KeyFire, true);
    Game.Bat.Update(Frames.FrameStep);
    iHostKey(Settings.KeyFire, false);
  };
  const Case cases[] = {
      {"the bat's explosion", [] { return Game.Bat.ExplosionSound; }, loseTheBall},
      {"game over after the explosion", [] { return Game.GameOverSound; },
       [&] {
         Game.SetLives(1);
         runOutTheExplosion();
       }},
      {"the gun's shot", [] { return Game.Bat.ShotSound; }, fireTheGun},
      {"the level's end", [] { return Game.LevelCompleteSound; },
       [] {
         for (TBlock& block : Game.Blocks)
           if (block.Alive) block.Hit();
         Game.UpdatePlay(Frames.FrameStep);
       }},
  };
  for (const int setting : {0, 60}) {
    for (const Case& c : cases) {
      Fresh();
      Settings.SoundVolume = setting;
      const int sound = c.sound();
      ASSERT_NE(sound, 0) << c.what;
      iSoundStop(sound, 0);
      iSoundVolumeSet(sound, 1.0f);  // left loud by something else
      c.cause();
      EXPECT_FLOAT_EQ(VolumeOf(sound), VolumeFromSetting(setting)) << c.what << " at setting " << setting;
    }
  }
}

}  // namespace
