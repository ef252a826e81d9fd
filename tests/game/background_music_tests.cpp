// The music as the engine plays it: the menu track in the menu, the game track in play, silent while paused
// and back at the setting's volume on resume.
#include <gtest/gtest.h>

#include "bonus_fixture.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "shell/input.h"

namespace {

const EngineSoundView* Track(int handle) {
  static std::vector<EngineSoundView> sounds;
  sounds = iHostSounds();
  for (const EngineSoundView& s : sounds)
    if (s.handle == handle) return &s;
  return nullptr;
}

class MusicTest : public piecestest::PiecesTest {
protected:
  void SetUp() override {
    PiecesTest::SetUp();
    platform::SetRoot(QUORVANE_GAME_DIR);  // the game's own two tracks, read only
    Scene.MenuMusic = iSoundCreate("sound\\musmenu.wav", 0);
    Scene.GameMusic = iSoundCreate("sound\\musgame.wav", 0);
    platform::SetRoot(root);
    ASSERT_NE(Scene.MenuMusic, 0);
    ASSERT_NE(Scene.GameMusic, 0);
  }
  void TearDown() override {
    StopMusic();
    PiecesTest::TearDown();
  }
};

TEST_F(MusicTest, MenuThenPlayThenPauseAndResume) {
  Settings.MusicVolume = 30;
  const float volume = 30 / 300.0f + 0.66f;
  PlayMusic("1");
  ASSERT_NE(Track(Scene.MenuMusic), nullptr);
  EXPECT_TRUE(Track(Scene.MenuMusic)->playing);
  EXPECT_TRUE(Track(Scene.MenuMusic)->looping);
  EXPECT_NEAR(Track(Scene.MenuMusic)->volume, volume, 1e-5);
  EXPECT_FALSE(Track(Scene.GameMusic)->playing);

  PlayMusic("2");  // a game starts: the menu music stops, the game music starts from the beginning
  EXPECT_FALSE(Track(Scene.MenuMusic)->playing);
  EXPECT_TRUE(Track(Scene.GameMusic)->playing);
  EXPECT_TRUE(Track(Scene.GameMusic)->looping);
  EXPECT_NEAR(Track(Scene.GameMusic)->volume, volume, 1e-5);

  SetScreenState(ssPlaying);
  PausePlay();
  EXPECT_EQ(ScreenState, ssPaused);
  EXPECT_EQ(Track(Scene.GameMusic)->volume, 0.0f);  // silent, not stopped: it goes on where it was
  EXPECT_TRUE(Track(Scene.GameMusic)->playing);
  ResumePlayFromPause();
  EXPECT_EQ(ScreenState, ssPlaying);
  EXPECT_NEAR(Track(Scene.GameMusic)->volume, volume, 1e-5);

  Settings.MusicVolume = 0;  // the lowest setting still plays, at 0.66
  PlayMusic("1");
  EXPECT_TRUE(Track(Scene.MenuMusic)->playing);
  EXPECT_NEAR(Track(Scene.MenuMusic)->volume, 0.66, 1e-5);
  PlayMusic("");
  EXPECT_FALSE(Track(Scene.MenuMusic)->playing);
  EXPECT_FALSE(Track(Scene.GameMusic)->playing);
}

} // namespace
