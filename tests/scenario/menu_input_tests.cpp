// The main menu's keys, pointer and clicks, driven through the harness once the menu is up.
#include "menu_harness.h"
#include "script.h"

using namespace menu_harness;
using scenario::Script;

namespace {
// The keys pressed three frames apart from the first frame the menu reads them.
Script PressAll(const std::vector<int>& keys) {
  Script script;
  script.WaitMenuReady();
  for (int key : keys) script.Press(key);
  return script;
}

struct KeyCase {
  const char* name;
  std::vector<int> keys;             // pressed three frames apart
  int selected;
  int moveSounds;
};
}  // namespace

TEST(MenuInput, ArrowKeysMoveTheSelection) {
  const KeyCase cases[] = {
    {"up from 1 selects 7", {Key::Up}, 7, 1},
    {"right from 7 selects 8", {Key::Up, Key::Right}, 8, 2},
    {"down from 7 selects 1 silently", {Key::Up, Key::Down}, 1, 1},
    {"down from 8 selects 1 silently", {Key::Up, Key::Right, Key::Down}, 1, 2},
    {"down on 6 stays and still sounds", {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 6, 6},
  };
  for (const KeyCase& c : cases) {
    const Script script = PressAll(c.keys);
    const HarnessRun run = RunHarness(script.Lines(), script.End());
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
    EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu") << c.name;
    EXPECT_EQ(run.state["main_menu"]["selected"], c.selected) << c.name;
    EXPECT_EQ(run.state["sounds"]["menu_move_starts"], c.moveSounds) << c.name;
  }
}

TEST(MenuInput, PointerInTheOverlapOfItemsOneAndTwoSelectsTwo) {
  // Item 1 takes the pointer from y 261 to 312, item 2 from 301 to 352.
  const Script script = Script().WaitMenuReady().Move(100, 305);
  const HarnessRun run = RunHarness(script.Lines(), script.Frame());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["main_menu"]["selected"], 2);
  EXPECT_EQ(run.state["pointer_pixel_x"], 100);
  EXPECT_EQ(run.state["pointer_pixel_y"], 305);
  EXPECT_EQ(run.state["sounds"]["menu_move_starts"], 1);
}

TEST(MenuInput, AClickActsOnlyOnTheSelectedItem) {
  // The pointer rests on item 3 (records); Up then selects item 2 while the pointer stays: the click does nothing.
  const Script keyThenClick = Script().WaitMenuReady().Move(100, 370).Press(Key::Up).Click();
  const HarnessRun ignored = RunHarness(keyThenClick.Lines(), keyThenClick.Frame());
  ASSERT_EQ(ignored.exitCode, 0) << ignored.output;
  EXPECT_EQ(ignored.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(ignored.state["main_menu"]["selected"], 2);
  EXPECT_EQ(ignored.state["sounds"]["click_starts"], 0);
  EXPECT_FALSE(ignored.state["panels"]["records_shown"].get<bool>());

  // Without the key the same click opens the records and a second one closes them.
  Script clicks = Script().WaitMenuReady().Move(100, 370).Wait(3).Click();
  const HarnessRun opened = RunHarness(clicks.Lines(), clicks.Frame());
  ASSERT_EQ(opened.exitCode, 0) << opened.output;
  EXPECT_EQ(opened.state["screen_state_name"], "ssRecords");
  EXPECT_TRUE(opened.state["panels"]["records_shown"].get<bool>());
  EXPECT_EQ(opened.state["sounds"]["click_starts"], 1);

  clicks.Click();
  const HarnessRun closed = RunHarness(clicks.Lines(), clicks.Frame());
  ASSERT_EQ(closed.exitCode, 0) << closed.output;
  EXPECT_EQ(closed.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(closed.state["panels"]["records_shown"].get<bool>());

  // The right button never acts in a menu.
  const Script rightClick = Script().WaitMenuReady().Move(100, 370).Wait(3).Click(1);
  const HarnessRun right = RunHarness(rightClick.Lines(), rightClick.Frame());
  ASSERT_EQ(right.exitCode, 0) << right.output;
  EXPECT_EQ(right.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(right.state["mouse_click_state"], 0);
}

TEST(MenuInput, PanelItemsToggleTheirStates) {
  struct Case { std::vector<int> keys; const char* state; } cases[] = {
    {{Key::Down, Key::Enter}, "ssOptions"},                       // item 2
    {{Key::Down, Key::Enter, Key::Esc}, "ssMainMenu"},            // item 2, then Esc in the options
    {{Key::Down, Key::Down, Key::Down, Key::Enter}, "ssHelp"},    // item 4
    {{Key::Down, Key::Down, Key::Enter}, "ssRecords"},            // item 3
    {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter}, "ssQuitConfirm"}, // item 6
    {{Key::Esc}, "ssQuitConfirm"},                                // Esc
    {{Key::Esc, Key::Esc}, "ssMainMenu"},                         // Esc in the quit dialog answers no
  };
  for (const Case& c : cases) {
    const Script script = PressAll(c.keys);
    const HarnessRun run = RunHarness(script.Lines(), script.End());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screen_state_name"].get<std::string>(), c.state) << script.Lines().back();
  }
}

TEST(MenuInput, LinkItemsGoToTheDesktopAndBackToTheMenu) {
  // Item 5 with the help panel open: the panel closes and the link file goes to the desktop's opener.
  const Script script = PressAll({Key::Down, Key::Down, Key::Down, Key::Enter}).Move(100, 445).Click();
  const HarnessRun run = RunHarness(script.Lines(), script.Frame());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(run.state["panels"]["help_shown"].get<bool>());
  EXPECT_NE(run.output.find("moregames.url"), std::string::npos) << run.output;
}
