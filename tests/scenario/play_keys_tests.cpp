// The keys of play and pause as one frame sees them: Esc and Pause pressed together, and the boss key pressed
// with modifiers it was not bound with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "menu_harness.h"
#include "script.h"

using namespace menu_harness;
using scenario::Script;

namespace {

constexpr int kInPlay = kMenuReady + 100;   // the new game's level is set up 72 frames after Enter

TEST(PlayKeys, EachStateTakesItsKeysInOrderAndTheBossKeyOnlyWithItsOwnModifiers) {
  struct Case {
    const char* name;
    std::vector<std::string> events;   // from kInPlay on: "press K", "down K", "up K", "both" (Esc and Pause)
    const char* state;
    bool dialog;
    int minimised;
  } cases[] = {
      // Esc opens the dialog, then Pause (still tested in that frame) pauses under it.
      {"Esc and Pause together in play", {"both"}, "ssPaused", true, 0},
      // Pause resumes first, then Esc opens the dialog from play.
      {"Esc and Pause together in pause", {"press 25", "both"}, "ssGameMenu", true, 0},
      // F12 is the boss key without modifiers: with Ctrl held the press is used up and nothing happens.
      {"Ctrl+F12", {"down 29", "press 88", "up 29"}, "ssPlaying", false, 0},
      {"Ctrl+F12, then F12 alone", {"down 29", "press 88", "up 29", "press 88"}, "ssPaused", false, 1},
  };
  for (const Case& c : cases) {
    Script script = Script().WaitMenuReady().Press(Key::Enter).At(kInPlay);
    for (const std::string& event : c.events)
      if (event == "both") script.Add("key press " + std::to_string(Key::Esc), 0).Press(Key::Pause);
      else script.Step(event);
    const HarnessRun run = RunHarness(script.Lines(), script.End() + 5);
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
    EXPECT_EQ(run.state["screen_state_name"], c.state) << c.name;
    EXPECT_EQ(run.state["panels"]["exit_dialog_shown"].get<bool>(), c.dialog) << c.name;
    EXPECT_EQ(testrun::CountOf(run.output, "window: minimise"), c.minimised) << c.name << "\n" << run.output;
  }
}

}  // namespace
