// The first start: the light fade, the button fade and the main menu taking over; keys pressed before are lost.
#include "menu_harness.h"
#include "script.h"

using namespace menu_harness;
using scenario::Script;

namespace {
// Keys a player might press while the picture is still coming up: Down, Enter, Esc, Up.
const std::vector<std::string> kEarlyKeys = Script()
                                                .At(5).Press(Key::Down)
                                                .At(40).Press(Key::Enter)
                                                .At(120).Press(Key::Esc)
                                                .At(160).Press(Key::Up)
                                                .At(250).Press(Key::Enter)
                                                .Lines();

std::vector<double> Fades(const HarnessRun& run) { return run.state["button_fade"].get<std::vector<double>>(); }
}  // namespace

TEST(MenuStart, LightFadeRunsOneHundredFortyNineFramesWithoutInput) {
  const HarnessRun before = RunHarness(kEarlyKeys, 148);
  ASSERT_EQ(before.exitCode, 0) << before.output;
  EXPECT_EQ(before.state["screen_state_name"], "ssMenuFade");
  EXPECT_EQ(before.state["light_level"], 198);
  EXPECT_EQ(Fades(before), std::vector<double>(8, 0.0));
  EXPECT_EQ(before.state["menu_backdrop_shown"], 1);

  const HarnessRun lit = RunHarness(kEarlyKeys, 149);
  ASSERT_EQ(lit.exitCode, 0) << lit.output;
  EXPECT_EQ(lit.state["light_level"], 200);
  EXPECT_EQ(Fades(lit), std::vector<double>(8, 0.0));
  EXPECT_EQ(lit.state["sounds"]["music"], "1");
}

TEST(MenuStart, ItemsSevenAndEightAppearTogetherThenOneToSix) {
  // 25 frames into the button fade: items 7 and 8 are complete, item 1 is a quarter in, the rest wait.
  const HarnessRun quarter = RunHarness(kEarlyKeys, 149 + 25);
  ASSERT_EQ(quarter.exitCode, 0) << quarter.output;
  EXPECT_EQ(Fades(quarter), (std::vector<double>{20, 20, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(quarter.state["screen_state_name"], "ssMenuFade");

  const HarnessRun almost = RunHarness(kEarlyKeys, kLastFadeFrame);
  ASSERT_EQ(almost.exitCode, 0) << almost.output;
  EXPECT_EQ(Fades(almost), std::vector<double>(8, 20.0));
  EXPECT_EQ(almost.state["screen_state_name"], "ssMenuFade");
}

TEST(MenuStart, MainMenuTakesOverAndEarlyKeysAreLost) {
  const HarnessRun turned = RunHarness(kEarlyKeys, kLastFadeFrame + 1);
  ASSERT_EQ(turned.exitCode, 0) << turned.output;
  EXPECT_EQ(turned.state["screen_state_name"], "ssMainMenu");

  const HarnessRun ready = RunHarness(kEarlyKeys, kMenuReady + 5);
  ASSERT_EQ(ready.exitCode, 0) << ready.output;
  EXPECT_EQ(ready.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(ready.state["main_menu"]["selected"], 1);
  EXPECT_EQ(ready.state["sounds"]["menu_move_starts"], 0);
  EXPECT_EQ(ready.state["sounds"]["click_starts"], 0);
  for (const auto& button : ready.state["main_menu"]["buttons"]) EXPECT_TRUE(button["visible"].get<bool>());
  // Item 1 glows: the selected button's glow has been fading in since the menu took over.
  EXPECT_GT(ready.state["main_menu"]["buttons"][0]["glow_alpha"].get<double>(), 0.0);
  EXPECT_EQ(ready.state["main_menu"]["buttons"][1]["glow_alpha"].get<double>(), 0.0);
}
