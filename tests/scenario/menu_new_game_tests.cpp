// Enter on item 1: the items fade out 6 to 1, then 7 and 8; the loading picture; the level set-up; play.
#include "menu_harness.h"
#include "script.h"

using namespace menu_harness;
using scenario::Script;

namespace {
const std::vector<std::string> kEnter = Script().WaitMenuReady().Press(Key::Enter).Lines();
std::vector<double> Fades(const HarnessRun& run) { return run.state["button_fade"].get<std::vector<double>>(); }
}  // namespace

TEST(MenuNewGame, ItemsFadeOutInOrderThenTheLevelIsSetUp) {
  // 15 frames of fade-out at twice the speed: item 6 is gone, item 5 half way, the others still there.
  const HarnessRun fading = RunHarness(kEnter, kMenuReady + 15);
  ASSERT_EQ(fading.exitCode, 0) << fading.output;
  EXPECT_EQ(fading.state["screen_state_name"], "ssMenuFade");
  EXPECT_EQ(fading.state["fade_in"], 0);
  EXPECT_EQ(fading.state["quit_after_fade"], 0);
  EXPECT_EQ(Fades(fading), (std::vector<double>{20, 20, 20, 20, 20, 20, 10, 0}));
  EXPECT_EQ(fading.state["sounds"]["click_starts"], 1);

  // Items 7 and 8 go last, together.
  const HarnessRun last = RunHarness(kEnter, kMenuReady + 65);
  ASSERT_EQ(last.exitCode, 0) << last.output;
  EXPECT_EQ(Fades(last), (std::vector<double>{10, 10, 0, 0, 0, 0, 0, 0}));

  // 70 frames of fade; the next frame begins the game, the one after sets up the level and play runs.
  const HarnessRun setup = RunHarness(kEnter, kMenuReady + 71);
  ASSERT_EQ(setup.exitCode, 0) << setup.output;
  EXPECT_EQ(setup.state["screen_state_name"], "ssGameSetup");
  EXPECT_EQ(setup.state["menu_backdrop_shown"], 0);
  EXPECT_EQ(Fades(setup), std::vector<double>(8, 20.0));
  for (const auto& button : setup.state["main_menu"]["buttons"]) EXPECT_FALSE(button["visible"].get<bool>());
  EXPECT_EQ(setup.state["sounds"]["music"], "");

  const HarnessRun playing = RunHarness(kEnter, kMenuReady + 72);
  ASSERT_EQ(playing.exitCode, 0) << playing.output;
  EXPECT_EQ(playing.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(playing.state["sounds"]["music"], "2");
}

TEST(MenuNewGame, QuitFadesTheItemsOutIntoTheClosingScreen) {
  // Esc opens the quit question, Enter answers yes: the items fade out and the closing screen stays.
  const HarnessRun run = RunHarness(Script().WaitMenuReady().Press(Key::Esc).Press(Key::Enter).Lines(), kMenuReady + 200);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssShareScreen");
  EXPECT_EQ(run.state["quit_after_fade"], 1);
  EXPECT_EQ(run.state["frame"], kMenuReady + 200);           // it ends only when the window is closed
  EXPECT_TRUE(run.state["share_screen"]["valid"].get<bool>());
  EXPECT_EQ(Fades(run), std::vector<double>(8, 0.0));
}
