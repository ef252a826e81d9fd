// The options panel through the harness: the focus over the tab row and both pages, the volumes by keys and by
// the pointer, binding the keys, the default keys and the display mode; after each run data/settings.dat holds
// exactly the values set.
#include "menus/key_fields.h"
#include "options_harness.h"

using namespace options_harness;

namespace {

// Returns a fresh copy of the default settings each time. Every expected settings file below
// starts from it and changes only the fields that its case sets.
GameSettings Defaults() { return DefaultSettings(); }

// Each case starts where Steps leaves the panel, on row 1 of page 1, and presses its keys. The
// cases show that `selected` reads 50 whenever the focus is on the tab row rather than on a page
// row.
TEST(OptionsScenario, FocusMovesOverTheTabRowAndBothPages) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int selected, page, tabFocus;
  } cases[] = {
    {"up from row 1 to the tab row", {kUp}, 50, 1, 1},
    {"and down back to row 1", {kUp, kDown}, 1, 1, 1},
    {"down stays on the last row of page 1", {kDown, kDown, kDown, kDown}, 3, 1, 1},
    {"right on the tab row opens page 2", {kUp, kRight}, 50, 2, 2},
    {"right on the last page stays", {kUp, kRight, kRight}, 50, 2, 2},
    {"left goes back to page 1", {kUp, kRight, kLeft}, 50, 1, 1},
    {"down stays on the last row of page 2", {kUp, kRight, kDown, kDown, kDown, kDown, kDown, kDown}, 5, 2, 2},
  };
  // Each case is a separate run of the game in its own private folder, so no focus or settings
  // carry over from one case to the next.
  for (const Case& c : cases) {
    Steps steps;
    for (int key : c.keys) steps.Press(key);
    const OptionsRun result = RunOptions(steps);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    const nlohmann::json& panel = result.run.state["opt_menu"];
    EXPECT_EQ(result.run.state["screen_state_name"], "ssOptions") << c.name;
    EXPECT_EQ(panel["selected"], c.selected) << c.name;
    EXPECT_EQ(panel["page"], c.page) << c.name;
    EXPECT_EQ(panel["tab_focus"], c.tabFocus) << c.name;
    EXPECT_TRUE(panel["shown"].get<bool>()) << c.name;
    // Bytes copies the raw GameSettings struct, so this compares the whole file byte for byte,
    // padding included, against the defaults.
    EXPECT_EQ(result.settingsFile, Bytes(Defaults())) << c.name;   // moving the focus stores nothing new
  }
}

TEST(OptionsScenario, TheSlideTakesThirtyThreeFramesEachWay) {
  Steps open;                        // Enter on item 2 opens the panel at frame kMenuReady + 3
  // Frame() is three frames past the last step, so subtracting 3 gives the frame of Enter. The
  // slide is 4 on that frame and rises 3 a frame: at opened + 31 it is 4 + 93 = 97, and at opened
  // + 32 it is 100.
  const int opened = open.Frame() - 3;
  // Open starts it at 1 and the same frame's Update makes it 4: in after 33 frames, the frame of Enter included.
  EXPECT_EQ(RunOptions(open, nullptr, opened + 31).run.state["opt_menu"]["slide"], 97);
  EXPECT_EQ(RunOptions(open, nullptr, opened + 32).run.state["opt_menu"]["slide"], 100);
  Steps close;
  // The 40-frame wait lets the panel finish coming in, so that Esc starts the way out from a slide
  // of 100.
  close.Wait(40).Press(kEsc);
  const int closed = close.Frame() - 3;
  // Going out mirrors going in: the slide is 3 one frame before it reaches 0.
  EXPECT_EQ(RunOptions(close, nullptr, closed + 31).run.state["opt_menu"]["slide"], 3);
  const OptionsRun out = RunOptions(close, nullptr, closed + 32);
  EXPECT_EQ(out.run.state["opt_menu"]["slide"], 0);
  // The panel counts as gone and the main menu is back only once the slide has reached 0.
  EXPECT_FALSE(out.run.state["opt_menu"]["shown"].get<bool>());
  EXPECT_EQ(out.run.state["screen_state_name"], "ssMainMenu");
}

TEST(OptionsScenario, HeldArrowsStepTheVolumesAtMostTenTimesASecondWithinTheirRange) {
  // 40 frames of 13 ms: a step at once, then one every 8 frames (104 ms), five in all.
  struct Case {
    const char* name;
    // `row` is the page-1 row: 2 is the music row and 3 is the effects row. Each case holds its
    // arrow key for five steps of 4, clamped to 0..100. For example, 98 + 4 clamps to 100, 2 − 4
    // clamps to 0, and 50 − 5 × 4 gives 30.
    int row, key, from, to;
  } cases[] = {
    {"music right from 98", 2, kRight, 98, 100},
    {"effects left from 2", 3, kLeft, 2, 0},
    {"music left from 50", 2, kLeft, 50, 30},
  };
  for (const Case& c : cases) {
    GameSettings start = Defaults();
    (c.row == 2 ? start.MusicVolume : start.SoundVolume) = c.from;
    Steps steps;
    // The panel opens on row 1, so row − 1 presses of Down reach the row under test.
    for (int i = 1; i < c.row; ++i) steps.Press(kDown);
    steps.Hold(c.key, 40);
    const OptionsRun result = RunOptions(steps, &start);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    GameSettings expected = start;
    (c.row == 2 ? expected.MusicVolume : expected.SoundVolume) = c.to;
    EXPECT_EQ(result.settingsFile, Bytes(expected)) << c.name;
    // The engine's music volume maps 0..100 onto 0.66..0.99333; for example, a stored 30 gives 30
    // / 300 + 0.66 = 0.76.
    const double music = expected.MusicVolume / 300.0 + 0.66;
    // EngineVolume returns −1 when no sound from musmenu is playing, so a missing menu music fails
    // this check as well.
    EXPECT_NEAR(EngineVolume(result.run.state, "musmenu"), music, 1e-5) << c.name;  // the music follows at once
  }
}

TEST(OptionsScenario, ThePointerSetsAndDragsTheVolumes) {
  struct Case {
    const char* name;
    std::vector<std::string> pointer;  // "click X Y", "down X Y", "move X Y", "up", "esc"
    int music, sound;                  // in Settings after the run
    int storedMusic, storedSound;      // in the file
    bool dragging;
  } cases[] = {
    {"a click at 476 on the music row", {"click 476 375"}, 0, 50, 0, 50, true},
    {"a click at 769 on the music row", {"click 769 375"}, 100, 50, 100, 50, true},
    {"a click on the effects row", {"click 690 415"}, 50, 75, 50, 75, true},
    {"a drag to 481 is stored when the button comes up", {"down 600 375", "move 481 375"}, 0, 50, 42, 50, true},
    {"dragged to 759 and let go", {"down 600 375", "move 759 375", "up", "move 700 300"}, 99, 50, 99, 50, false},
    {"dragged, let go without moving, Esc", {"down 600 375", "move 700 375", "up", "esc"}, 78, 50, 78, 50, true},
    {"the effects knob dragged to the left end", {"down 600 415", "move 300 415", "up", "move 300 300"}, 50, 0, 50, 0,
     false},
  };
  for (const Case& c : cases) {
    GameSettings start = Defaults();
    // Both volumes start at 50, so the row a case does not touch reads 50 both in Settings and in
    // the file.
    start.MusicVolume = start.SoundVolume = 50;
    Steps steps;
    for (const std::string& action : c.pointer) {
      int x = 0, y = 0;
      char verb[8] = {};
      // The %7s width keeps the verb inside its eight bytes, leaving room for the terminating NUL.
      // "up" and "esc" have no coordinates, so x and y stay 0 and are not used.
      std::sscanf(action.c_str(), "%7s %d %d", verb, &x, &y);
      const std::string what = verb;
      if (what == "click") steps.ClickAt(x, y);
      if (what == "down") steps.ButtonDown(x, y);
      if (what == "move") steps.Move(x, y);
      if (what == "up") steps.ButtonUp();
      if (what == "esc") steps.Press(kEsc);
    }
    // The cases show that while the button is still held, Settings already follows the drag but
    // the file keeps an earlier value. Only the release stores the dragged value.
    const OptionsRun result = RunOptions(steps, &start);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    EXPECT_EQ(result.run.state["settings"]["music_volume"], c.music) << c.name;
    EXPECT_EQ(result.run.state["settings"]["sound_volume"], c.sound) << c.name;
    GameSettings stored = start;
    stored.MusicVolume = c.storedMusic;
    stored.SoundVolume = c.storedSound;
    EXPECT_EQ(result.settingsFile, Bytes(stored)) << c.name;
    const nlohmann::json& panel = result.run.state["opt_menu"];
    // Either knob may be the one being dragged. The cases show that the flag outlasts the release
    // and the click, and clears only when the pointer moves again afterwards.
    EXPECT_EQ(panel["music_dragging"].get<bool>() || panel["effects_dragging"].get<bool>(), c.dragging) << c.name;
    EXPECT_NEAR(EngineVolume(result.run.state, "musmenu"), c.music / 300.0 + 0.66, 1e-5) << c.name;
  }
}

TEST(OptionsScenario, ThePointerMovesTheFocusWithASoundOnlyWhenItChanges) {
  Steps steps;
  // All three moves fall on the music row, so the focus changes only once, on the first move.
  steps.Move(500, 370).Move(520, 372).Move(540, 380);      // all on the music row
  const OptionsRun result = RunOptions(steps);
  ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
  EXPECT_EQ(result.run.state["opt_menu"]["selected"], 2);
  // One for the main menu's Down that selected item 2, one for the options' row 2.
  EXPECT_EQ(result.run.state["sounds"]["menu_move_starts"], 2);
}

TEST(OptionsScenario, BindingTheGameKeys) {
  struct Case {
    const char* name;
    int row;
    std::vector<int> keys;           // pressed once the row waits for its key
    const char* state;
    int left, right, fire;
    // `rows` compares the printed texts as byte codes, so names outside plain ASCII are checked
    // exactly. An empty vector means the key has no printed name.
    std::vector<std::vector<int>> rows;  // the four key texts as printed
  } cases[] = {
    {"the row waits and shows ?", 1, {}, "ssBindLeftKey", 203, 205, 57,
     {{'?'}, {'R', 'I', 'G', 'H', 'T'}, {'S', 'P', 'A', 'C', 'E'}, {'F', '1', '2'}}},
    {"Esc leaves the key as it was", 1, {kEsc}, "ssOptions", 203, 205, 57,
     {{'L', 'E', 'F', 'T'}, {'R', 'I', 'G', 'H', 'T'}, {'S', 'P', 'A', 'C', 'E'}, {'F', '1', '2'}}},
    {"Enter can be bound and has no name", 1, {kEnter}, "ssOptions", 28, 205, 57,
     {{}, {'R', 'I', 'G', 'H', 'T'}, {'S', 'P', 'A', 'C', 'E'}, {'F', '1', '2'}}},
    {"fire on the letter key A", 3, {30}, "ssOptions", 203, 205, 30,
     {{'L', 'E', 'F', 'T'}, {'R', 'I', 'G', 'H', 'T'}, {0x94}, {'F', '1', '2'}}},
    {"one key for two actions", 2, {kLeft}, "ssOptions", 203, 203, 57,
     {{'L', 'E', 'F', 'T'}, {'L', 'E', 'F', 'T'}, {'S', 'P', 'A', 'C', 'E'}, {'F', '1', '2'}}},
  };
  for (const Case& c : cases) {
    Steps steps;
    // KeyRow puts the focus on the row and Enter sets it waiting. Every key after that goes to the
    // binding: the first case presses none and stays waiting.
    steps.KeyRow(c.row).Press(kEnter);
    for (int key : c.keys) steps.Press(key);
    const OptionsRun result = RunOptions(steps);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    EXPECT_EQ(result.run.state["screen_state_name"], c.state) << c.name;
    GameSettings expected = Defaults();
    // The file must differ from the defaults only in the three game keys. A key that is refused or
    // abandoned leaves its default in place.
    expected.KeyLeft = static_cast<uint16_t>(c.left);
    expected.KeyRight = static_cast<uint16_t>(c.right);
    expected.KeyFire = static_cast<uint16_t>(c.fire);
    EXPECT_EQ(result.settingsFile, Bytes(expected)) << c.name;
    EXPECT_EQ(result.run.state["opt_menu"]["key_rows"], c.rows) << c.name;
  }
}

TEST(OptionsScenario, BindingTheBossKey) {
  GameSettings ctrlShiftF12 = Defaults();
  ctrlShiftF12.BossCtrl = ctrlShiftF12.BossShift = 1;
  GameSettings altQ = Defaults();
  altQ.BossKey = 16;
  altQ.BossAlt = 1;
  struct Case {
    const char* name;
    std::vector<std::string> events;   // "press K", "down K", "up K", "move X Y"
    const char* state;
    GameSettings stored;
    std::string text;                  // row 4 as printed
    // `selected` is the row that keeps the focus after the events: 4 is the boss-key row, and 3 is
    // the row above it after Up.
    int selected;
  } cases[] = {
    {"Space, Left, Right and Down are refused: still waiting",
     {"press 57", "press 203", "press 205", "press 208"}, "ssBindBossKey", Defaults(), "?", 4},
    {"the modifiers held show before the ?", {"down 29", "down 56"}, "ssBindBossKey", Defaults(), "CTRL+ALT+?", 4},
    {"Enter leaves without binding", {"press 28"}, "ssOptions", Defaults(), "F12", 4},
    {"Up leaves for the row above", {"press 200"}, "ssOptions", Defaults(), "F12", 3},
    {"F12 with Ctrl and Shift held", {"down 29", "down 42", "press 88", "up 29", "up 42"}, "ssOptions", ctrlShiftF12,
     "CTRL+SHIFT+F12", 4},
    {"Q with Alt held", {"down 184", "press 16", "up 184"}, "ssOptions", altQ, "ALT+\xD0\x99", 4},
    {"Up with the pointer on row 1 stays on row 1", {"move 500 300", "press 200"}, "ssOptions", Defaults(), "F12", 1},
  };
  for (const Case& c : cases) {
    Steps steps;
    steps.KeyRow(4).Press(kEnter);
    // Step takes the same text lines as the case table. "down" and "up" hold and release a key, as
    // the modifiers need, while "press" taps one.
    for (const std::string& event : c.events) steps.Step(event);
    const OptionsRun result = RunOptions(steps);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    EXPECT_EQ(result.run.state["screen_state_name"], c.state) << c.name;
    EXPECT_EQ(result.settingsFile, Bytes(c.stored)) << c.name;
    EXPECT_EQ(result.run.state["opt_menu"]["key_rows_text"][3], c.text) << c.name;
    EXPECT_EQ(result.run.state["opt_menu"]["selected"], c.selected) << c.name;
    // The boss key that is being bound must never act as the boss key during the binding, even
    // when it is pressed.
    EXPECT_EQ(result.run.output.find("window: minimise"), std::string::npos) << c.name;  // never hidden meanwhile
  }
}

TEST(OptionsScenario, EveryKeyNameSitsInsideItsField) {
  // The longest names there are: Backspace for the left key, and for the boss key with all three modifiers.
  GameSettings longNames = Defaults();
  longNames.KeyLeft = 14;
  longNames.BossKey = 14;
  longNames.BossCtrl = longNames.BossAlt = longNames.BossShift = 1;
  Steps steps;
  // The panel must be fully in (checked at 528), since the places are measured against the field's
  // final position.
  steps.KeyRow(1).Wait(40);          // the panel fully in
  const OptionsRun result = RunOptions(steps, &longNames);
  ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
  const nlohmann::json& menu = result.run.state["opt_menu"];
  ASSERT_EQ(menu["slide"], 100);
  EXPECT_EQ(menu["key_rows_text"], nlohmann::json({"BACKSPACE", "RIGHT", "SPACE", "CTRL+ALT+SHIFT+BACKSPACE"}));
  // The field in text space (25 pixels to a unit, x 0 at the screen's middle), inset included.
  using namespace key_fields;
  // Text space puts x 0 at pixel 400 of the 800-pixel picture and counts 25 pixels to a unit. For
  // example, pixel 425 is x 1 and pixel 375 is x −1.
  const double left = (kPageX + kCentreX - kWidth / 2 + kInset - 400) / 25;
  const double right = (kPageX + kCentreX + kWidth / 2 - kInset - 400) / 25;
  for (int row = 0; row < 4; ++row) {
    const nlohmann::json& place = menu["key_rows_place"][row];
    const double x = place["x"], width = place["width"];
    EXPECT_GT(width, 1) << row;
    // The 1e-4 tolerance absorbs floating rounding at the edges of the field.
    EXPECT_GE(x, left - 1e-4) << row;
    EXPECT_LE(x + width, right + 1e-4) << row;
    // Only the boss key's long name is made smaller; the others keep the panel's text size.
    EXPECT_EQ(place["scale"].get<double>() < 0.5, row == 3) << row;
  }
}

// The start differs from the defaults in every key, the boss modifiers and both volumes. Only the
// keys may come back, and the volumes must stay at 20 and 30.
TEST(OptionsScenario, TheDefaultKeysComeBackAndNothingElseChanges) {
  GameSettings start = Defaults();
  start.SoundVolume = 20;
  start.MusicVolume = 30;
  start.BossKey = 16;
  start.BossCtrl = 1;
  start.KeyLeft = start.KeyRight = start.KeyFire = 30;
  // Both routes run: a click on the defaults button, and Enter on page 2's row 5, its last row.
  for (const bool byPointer : {false, true}) {
    Steps steps;
    if (byPointer)
      steps.KeyRow(0).ClickAt(560, 490);  // the defaults button on page 2
    else
      steps.KeyRow(5).Press(kEnter);
    const OptionsRun result = RunOptions(steps, &start);
    ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
    GameSettings expected = Defaults();
    expected.SoundVolume = 20;
    expected.MusicVolume = 30;
    EXPECT_EQ(result.settingsFile, Bytes(expected)) << "by pointer " << byPointer;
    // Restoring the default keys leaves the options panel open.
    EXPECT_EQ(result.run.state["screen_state_name"], "ssOptions");
  }
}

TEST(OptionsScenario, HoveringATabAbandonsABindingInProgress) {
  Steps steps;
  // Moving over the second tab ends the binding. The key pressed afterwards binds nothing, and the
  // focus sits on the tab row (50) with tab 2.
  steps.KeyRow(1).Press(kEnter).Move(620, 230).Press(30);  // over the second tab, then a key
  const OptionsRun result = RunOptions(steps);
  ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
  EXPECT_EQ(result.run.state["screen_state_name"], "ssOptions");
  EXPECT_EQ(result.run.state["opt_menu"]["selected"], 50);
  EXPECT_EQ(result.run.state["opt_menu"]["tab_focus"], 2);
  EXPECT_EQ(result.settingsFile, Bytes(Defaults()));
}

TEST(OptionsScenario, TheDisplayModeToggleStoresRestartsAndClosesThePanel) {
  struct Case {
    const char* name;
    std::vector<std::string> events;   // "press K", "both" (Left and Enter in one frame), "click X Y"
  } cases[] = {
    {"Enter on row 1", {"press 28"}},
    {"Left on row 1", {"press 203"}},
    {"a click on row 1", {"click 500 300"}},
    {"Left and Enter in the same frame toggle once", {"both"}},
    {"from page 2 back to page 1", {"press 200", "press 205", "press 203", "press 208", "press 205"}},
  };
  // Every route must toggle exactly once. Two toggles would set Windowed back to its default, and
  // the file would then match Defaults() rather than `expected`.
  for (const Case& c : cases) {
    Steps steps;
    for (const std::string& event : c.events)
      if (event == "both") steps.Add("key press 203", 0).Press(kEnter);
      else steps.Step(event);
    // The ten frames let the engine's reopening and the panel's closing finish before the state is
    // taken.
    steps.Wait(10);
    const OptionsRun result = RunOptions(steps);
    ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
    const nlohmann::json& state = result.run.state;
    GameSettings expected = Defaults();
    expected.Windowed = 0;
    EXPECT_EQ(result.settingsFile, Bytes(expected)) << c.name;
    EXPECT_EQ(state["screen_state_name"], "ssMainMenu") << c.name;
    // Two openings are the start and the reopening that the toggle causes.
    EXPECT_EQ(state["shell"]["engine_openings"], 2) << c.name;
    EXPECT_EQ(state["shell"]["full_screen"], -1) << c.name;
    EXPECT_EQ(state["shell"]["display_mode_changed"], 0) << c.name;
    EXPECT_FALSE(state["opt_menu"]["shown"].get<bool>()) << c.name;
    EXPECT_EQ(state["opt_menu"]["page"], 1) << c.name;
    EXPECT_EQ(state["opt_menu"]["slide"], 0) << c.name;
    // The output's minimise line is required to appear during the toggle.
    EXPECT_NE(result.run.output.find("window: minimise"), std::string::npos) << c.name;
  }
}

TEST(OptionsScenario, TheDisplayModeGoesToFullScreenAndBack) {
  Steps steps;
  // After the first toggle the main menu comes back with item 2 still selected, so one Enter
  // reopens the options and the next toggles again.
  steps.Press(kEnter).Wait(10).Press(kEnter).Press(kEnter).Wait(10);  // toggle; item 2 again; toggle back
  const OptionsRun result = RunOptions(steps);
  ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
  // Two toggles leave the file equal to the defaults, and the three openings are the start and one
  // reopening per toggle.
  EXPECT_EQ(result.settingsFile, Bytes(Defaults()));
  EXPECT_EQ(result.run.state["shell"]["engine_openings"], 3);
  EXPECT_EQ(result.run.state["shell"]["full_screen"], 0);
  EXPECT_EQ(result.run.state["screen_state_name"], "ssMainMenu");
}

}  // namespace
