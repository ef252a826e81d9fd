// The main menu's keys, pointer and clicks, driven through the harness once the menu is up.
#include "menu_harness.h"

using namespace menu_harness;

namespace {
std::string At(int offset, const std::string& event) { return std::to_string(kMenuReady + offset) + " " + event; }

struct KeyCase {
  const char* name;
  std::vector<int> keys;             // pressed three frames apart
  int selected;
  int moveSounds;
};
}  // namespace

TEST(MenuInput, ArrowKeysMoveTheSelection) {
  const KeyCase cases[] = {
    {"up from 1 selects 7", {200}, 7, 1},
    {"right from 7 selects 8", {200, 205}, 8, 2},
    {"down from 7 selects 1 silently", {200, 208}, 1, 1},
    {"down from 8 selects 1 silently", {200, 205, 208}, 1, 2},
    {"down on 6 stays and still sounds", {208, 208, 208, 208, 208, 208}, 6, 6},
  };
  for (const KeyCase& c : cases) {
    std::vector<std::string> script;
    for (size_t i = 0; i < c.keys.size(); ++i) script.push_back(At(3 * static_cast<int>(i), "key press " + std::to_string(c.keys[i])));
    const HarnessRun run = RunHarness(script, kMenuReady + 3 * static_cast<int>(c.keys.size()) + 2);
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
    EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu") << c.name;
    EXPECT_EQ(run.state["main_menu"]["selected"], c.selected) << c.name;
    EXPECT_EQ(run.state["sounds"]["menu_move_starts"], c.moveSounds) << c.name;
  }
}

TEST(MenuInput, PointerInTheOverlapOfItemsOneAndTwoSelectsTwo) {
  // Item 1 takes the pointer from y 261 to 312, item 2 from 301 to 352.
  const HarnessRun run = RunHarness({At(0, "mouse move 100 305")}, kMenuReady + 3);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["main_menu"]["selected"], 2);
  EXPECT_EQ(run.state["pointer_pixel_x"], 100);
  EXPECT_EQ(run.state["pointer_pixel_y"], 305);
  EXPECT_EQ(run.state["sounds"]["menu_move_starts"], 1);
}

TEST(MenuInput, AClickActsOnlyOnTheSelectedItem) {
  // The pointer rests on item 3 (records); Up then selects item 2 while the pointer stays: the click does nothing.
  const HarnessRun ignored = RunHarness({At(0, "mouse move 100 370"), At(3, "key press 200"), At(6, "mouse click 0")},
                                 kMenuReady + 9);
  ASSERT_EQ(ignored.exitCode, 0) << ignored.output;
  EXPECT_EQ(ignored.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(ignored.state["main_menu"]["selected"], 2);
  EXPECT_EQ(ignored.state["sounds"]["click_starts"], 0);
  EXPECT_FALSE(ignored.state["panels"]["records_shown"].get<bool>());

  // Without the key the same click opens the records and a second one closes them.
  const HarnessRun opened = RunHarness({At(0, "mouse move 100 370"), At(6, "mouse click 0")}, kMenuReady + 9);
  ASSERT_EQ(opened.exitCode, 0) << opened.output;
  EXPECT_EQ(opened.state["screen_state_name"], "ssRecords");
  EXPECT_TRUE(opened.state["panels"]["records_shown"].get<bool>());
  EXPECT_EQ(opened.state["sounds"]["click_starts"], 1);

  const HarnessRun closed = RunHarness({At(0, "mouse move 100 370"), At(6, "mouse click 0"), At(9, "mouse click 0")},
                                kMenuReady + 12);
  ASSERT_EQ(closed.exitCode, 0) << closed.output;
  EXPECT_EQ(closed.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(closed.state["panels"]["records_shown"].get<bool>());

  // The right button never acts in a menu.
  const HarnessRun right = RunHarness({At(0, "mouse move 100 370"), At(6, "mouse click 1")}, kMenuReady + 9);
  ASSERT_EQ(right.exitCode, 0) << right.output;
  EXPECT_EQ(right.state["screen_state_name"], "ssMainMenu");
  EXPECT_EQ(right.state["mouse_click_state"], 0);
}

TEST(MenuInput, PanelItemsToggleTheirStates) {
  struct Case { std::vector<int> keys; const char* state; } cases[] = {
    {{208, 28}, "ssOptions"},                     // item 2
    {{208, 28, 1}, "ssMainMenu"},                 // item 2, then Esc in the options
    {{208, 208, 208, 28}, "ssHelp"},              // item 4
    {{208, 208, 28}, "ssRecords"},                // item 3
    {{208, 208, 208, 208, 208, 28}, "ssQuitConfirm"}, // item 6
    {{1}, "ssQuitConfirm"},                       // Esc
    {{1, 1}, "ssMainMenu"},                       // Esc in the quit dialog answers no
  };
  for (const Case& c : cases) {
    std::vector<std::string> script;
    for (size_t i = 0; i < c.keys.size(); ++i) script.push_back(At(3 * static_cast<int>(i), "key press " + std::to_string(c.keys[i])));
    const HarnessRun run = RunHarness(script, kMenuReady + 3 * static_cast<int>(c.keys.size()) + 2);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screen_state_name"].get<std::string>(), c.state) << script.back();
  }
}

TEST(MenuInput, LinkItemsGoToTheDesktopAndBackToTheMenu) {
  // Item 5 with the help panel open: the panel closes and the link file goes to the desktop's opener.
  const HarnessRun run = RunHarness({At(0, "key press 208"), At(3, "key press 208"), At(6, "key press 208"),
                              At(9, "key press 28"), At(12, "mouse move 100 445"), At(15, "mouse click 0")},
                             kMenuReady + 18);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(run.state["panels"]["help_shown"].get<bool>());
  EXPECT_NE(run.output.find("moregames.url"), std::string::npos) << run.output;
}
