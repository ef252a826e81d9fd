// The window's preferences through the harness: play pauses when the window loses the focus (unless the player
// turned it off) and stays paused when it comes back; the menus do not care; a preferences.ini with bad lines
// starts the game with the defaults and says so once a line; the size it holds is the window's first size.
#include <fstream>

#include "menu_harness.h"
#include "script.h"

using menu_harness::kMenuReady;

namespace {

constexpr int kPlaying = kMenuReady + 100;    // Enter on the first item at kMenuReady: play has begun by then

testrun::ScriptedRun RunGame(const std::vector<std::string>& script, int frames, const std::string& preferences = "") {
  menu_harness::PrivateRoot root;
  if (!preferences.empty()) std::ofstream(root.Path() / "data" / "preferences.ini") << preferences;
  testrun::ScriptedRun run = testrun::RunScripted(root.Path(), script, 7, 1, frames);
  // The game never writes the file on its own: a harness window is never resized.
  EXPECT_EQ(std::filesystem::exists(root.Path() / "data" / "preferences.ini"), !preferences.empty());
  return run;
}

std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event; }

TEST(FocusPause, LosingTheFocusPausesPlayAndTheFocusComingBackLeavesThePause) {
  const std::vector<std::string> script{At(kMenuReady, "key press 28"), At(kPlaying, "focus lost"),
                                        At(kPlaying + 10, "focus gained"), At(kPlaying + 20, "key press 25")};
  const auto before = RunGame(script, kPlaying - 1);
  ASSERT_EQ(before.exitCode, 0) << before.output;
  EXPECT_EQ(before.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(RunGame(script, kPlaying + 1).state["screen_state_name"], "ssPaused");
  EXPECT_EQ(RunGame(script, kPlaying + 15).state["screen_state_name"], "ssPaused");
  EXPECT_EQ(RunGame(script, kPlaying + 23).state["screen_state_name"], "ssPlaying");   // P goes on
}

TEST(FocusPause, TheMenusAndAPlayerWhoTurnedItOffKeepGoing) {
  const auto menu = RunGame({At(kMenuReady, "focus lost")}, kMenuReady + 3);
  EXPECT_EQ(menu.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(menu.state["main_menu"]["selected"], 1);
  const auto off = RunGame({At(kMenuReady, "key press 28"), At(kPlaying, "focus lost")}, kPlaying + 3,
                       "pause_on_focus_loss=no\n");
  ASSERT_EQ(off.exitCode, 0) << off.output;
  EXPECT_EQ(off.state["screen_state_name"], "ssPlaying");
}

TEST(WindowPreferences, BadLinesStartWithTheDefaultsAndOneMessageEach) {
  const auto run = RunGame({}, 3, "window_width=wide\nwindow_height=900\npause_on_focus_loss=maybe\n# fine\nsize 3\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(testrun::CountOf(run.output, "preferences.ini, line "), 3) << run.output;
  for (const char* line : {"line 1:", "line 3:", "line 5:"}) EXPECT_NE(run.output.find(line), std::string::npos) << line;
  // window_width fell back to "none chosen": the window is the first size of this desktop, not 0 x 900.
  EXPECT_EQ(run.state["window"]["width"], 800);
  EXPECT_EQ(run.state["window"]["height"], 600);
}

TEST(WindowPreferences, TheSizeThePlayerChoseIsTheFirstSize) {
  const auto chosen = RunGame({}, 3, "window_width=1000\nwindow_height=900\nwindow_x=40\nwindow_y=30\n");
  ASSERT_EQ(chosen.exitCode, 0) << chosen.output;
  EXPECT_EQ(chosen.state["window"]["width"], 1000);
  EXPECT_EQ(chosen.state["window"]["height"], 900);
  EXPECT_EQ(chosen.state["window"]["x"], 40);
  EXPECT_EQ(chosen.state["window"]["y"], 30);
  // Larger than the (simulated, 1280 x 1024) desktop: the first size of that desktop instead.
  const auto large = RunGame({}, 3, "window_width=2400\nwindow_height=1800\n");
  EXPECT_EQ(large.state["window"]["width"], 800);
}

}  // namespace
