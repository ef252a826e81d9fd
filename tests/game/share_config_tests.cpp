// The closing screen's description: the number-line rule, the hover and countdown rules, and a table of
// config.ini variants read as the game reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/platform.h"
#include "promo/share_config.h"
#include "promo/share_screen.h"

namespace fs = std::filesystem;

// Reads exactly count decimal numbers separated by single spaces; a field that is empty, not all
// digits or outside int32 becomes 0 and makes the result false, but reading goes on, so "170  385
// 220 56" yields 170, 0, 385, 220, and the vector always has count entries.
TEST(ShareConfigRules, NumberLines) {
  struct Case { const char* line; int count; bool ok; std::vector<int32_t> numbers; } cases[] = {
    {"170 385 220 56", 4, true, {170, 385, 220, 56}},
    {"1 2 3 4 and a comment", 4, true, {1, 2, 3, 4}},      // anything after the last number is ignored
    {"-7", 1, true, {-7}},
    {"170  385 220 56", 4, false, {170, 0, 385, 220}},     // two spaces: an empty number between them
    {"170 385 220 ", 4, false, {170, 385, 220, 0}},         // the last number empty
    {"170 385", 4, false, {170, 385, 0, 0}},                // numbers missing
    {"", 1, false, {0}},
    {"12a", 1, false, {0}},
    {"99999999999", 1, false, {0}},                         // does not fit
    {"0x10", 1, false, {0}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> numbers;
    EXPECT_EQ(ParseNumberLine(c.line, c.count, numbers), c.ok) << c.line;
    EXPECT_EQ(numbers, c.numbers) << c.line;
  }
}

// Each line loses its leading spaces and a trailing carriage return but keeps trailing spaces; a
// last line with no newline is still read, and reading past the end returns an empty string and
// clears Valid.
TEST(ShareConfigRules, LinesLoseLeadingSpacesAndWindowsLineEnds) {
  TConfigLines lines("   3\r\n  wdata/x.png \r\nlast");
  EXPECT_EQ(lines.ReadNumbers(1), std::vector<int32_t>{3});
  EXPECT_EQ(lines.ReadText(), "wdata/x.png ");
  EXPECT_EQ(lines.ReadText(), "last");
  EXPECT_TRUE(lines.Valid);
  EXPECT_EQ(lines.ReadText(), "");                          // past the end
  EXPECT_FALSE(lines.Valid);
}

// Both edges count as inside: the rectangle 290, 446, 220, 56 covers x from 290 to 290 + 220 = 510
// and y from 446 to 446 + 56 = 502, and one pixel beyond either edge is outside.
TEST(ShareConfigRules, PointerOnTheRightOrBottomEdgeIsOverThePicture) {
  const PictureRect rect{290, 446, 220, 56};
  struct Case { int x, y; bool over; } cases[] = {
    {290, 446, true}, {510, 502, true}, {510, 446, true}, {290, 502, true}, {400, 470, true},
    {511, 470, false}, {400, 503, false}, {289, 470, false}, {400, 445, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerOver(rect, c.x, c.y), c.over) << c.x << "," << c.y;
}

TEST(ShareConfigRules, CountdownNumberAndTextSize) {
  EXPECT_EQ(CountdownShown(4.987L), 5);
  EXPECT_EQ(CountdownShown(4.0L), 5);
  EXPECT_EQ(CountdownShown(3.999L), 4);
  EXPECT_EQ(CountdownShown(0.008L), 1);
  EXPECT_EQ(DefaultTextSize(100), 40);
  EXPECT_EQ(DefaultTextSize(56), 22);
}

namespace {
// A working folder of its own with the pictures and pages a description names (their contents do not matter
// to the reading), and a file outside it that a description may try to reach.
class ShareConfig : public ::testing::Test {
protected:
  // The game root sits one level below folder, so outside.png is reachable only by a path with ..
  // or by an absolute path.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("quorvane-share-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    root = folder / "game";
    fs::create_directories(root / "wdata");
    for (const char* name : {"back.jpg", "a.png", "a_lit.png", "a.html", "b.png", "b_lit.png", "b.html", "exit.png",
                             "exit_lit.png", "exit_wait.png"})
      std::ofstream(root / "wdata" / name) << "x";
    std::ofstream(folder / "outside.png") << "x";
    platform::SetRoot(root.string());
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder, root;
};

// Two link buttons and the exit button, whose normal picture is 100 pixels high.
std::vector<std::string> BaseLines() {
  // Indices the variants edit: 0 the button count, 1 the backdrop, 2 to 6 and 7 to 11 the two link
  // buttons (two rectangles, normal and lit pictures, link target), 12 to 17 the exit button, 19
  // the countdown, 20 the colour, 21 TRUE and 22 the text size that follows it.
  return {"3",           "wdata/back.jpg",  "160 360 240 76", "170 370 220 56", "wdata/a.png",  "wdata/a_lit.png",
          "wdata/a.html", "400 360 240 76", "410 370 220 56", "wdata/b.png",    "wdata/b_lit.png", "wdata/b.html",
          "280 436 240 120", "290 446 220 100", "290 446 220 100", "wdata/exit.png", "wdata/exit_lit.png",
          "wdata/exit_wait.png", "474 479", "5", "255 190 80", "TRUE", "12"};
}

// The line end follows every line, the last one included, so a test that wants a last line with no
// newline must change that itself.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}
}  // namespace

// For every variant, config.ini is rewritten and a fresh screen is loaded, and Valid is compared
// with the actions of the buttons that were built; an invalid description can still leave buttons,
// with an empty action where that button failed, so the lists show how far reading got.
TEST_F(ShareConfig, VariantsGiveTheirValidityAndButtons) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<std::string(Lines)> text;
    bool valid;
    std::vector<std::string> actions;
    int32_t textSize;
  };
  const std::vector<std::string> all = {"wdata/a.html", "wdata/b.html", "exit"};
  const Case cases[] = {
    {"as written", [](Lines l) { return Join(l); }, true, all, 12},
    {"Windows line ends", [](Lines l) { return Join(l, "\r\n"); }, true, all, 12},
    {"leading spaces", [](Lines l) { l[1] = "   " + l[1]; l[3] = "  " + l[3]; return Join(l); }, true, all, 12},
    {"an empty line for TRUE: 0.4 of the exit button's height",
     [](Lines l) { l[21] = ""; l.pop_back(); return Join(l); }, true, all, 40},
    {"the file ends before the TRUE line", [](Lines l) { l.resize(21); return Join(l); }, false, all, 0},
    {"another word than TRUE", [](Lines l) { l[21] = "true"; l.pop_back(); return Join(l); }, true, all, 40},
    {"exit button only",
     [](Lines l) { Lines e = {"1", l[1]}; e.insert(e.end(), l.begin() + 12, l.end()); return Join(e); },
     true, {"exit"}, 12},
    {"two spaces in a number line", [](Lines l) { l[3] = "170  370 220 56"; return Join(l); }, false,
     {"", "", "exit"}, 0},
    {"an empty number", [](Lines l) { l[19] = ""; return Join(l); }, false, all, 0},
    {"a missing picture", [](Lines l) { l[9] = "wdata/nothing.png"; return Join(l); }, false,
     {"wdata/a.html", "", "exit"}, 0},
    {"a missing link target", [](Lines l) { l[6] = "wdata/gone.html"; return Join(l); }, false,
     {"wdata/gone.html", "", "exit"}, 0},
    {"the last line missing", [](Lines l) { l.pop_back(); return Join(l); }, false, all, 0},
    {"a path with ..", [](Lines l) { l[4] = "../outside.png"; return Join(l); }, false, {"", "", "exit"}, 0},
    {"an absolute path", [&](Lines l) { l[4] = (folder / "outside.png").string(); return Join(l); }, false,
     {"", "", "exit"}, 0},
    {"an empty file", [](Lines) { return std::string(); }, false, {}, 0},
    {"more buttons than a screen holds", [](Lines l) { l[0] = "100000000"; return Join(l); }, false, {}, 0},
  };
  for (const Case& c : cases) {
    std::ofstream(root / "wdata" / "config.ini", std::ios::binary) << c.text(BaseLines());
    TShareScreen screen;
    screen.Create();
    screen.Load(0);
    EXPECT_EQ(screen.Valid, c.valid) << c.what;
    std::vector<std::string> actions;
    for (const TButton& button : screen.Buttons) actions.push_back(button.Action);
    EXPECT_EQ(actions, c.actions) << c.what;
    if (c.valid) {
      EXPECT_EQ(screen.TextSize, c.textSize) << c.what;
      EXPECT_EQ(screen.Countdown, 5) << c.what;
      // The three numbers 255 190 80 are packed with the first in the low byte: 0xFF, 0xBE and
      // 0x50 give 0x50BEFF.
      EXPECT_EQ(screen.TextColour, 0x50BEFFu) << c.what;
      EXPECT_TRUE(screen.ExitButton() && !screen.ExitButton()->Active) << c.what;  // waits for the countdown
    }
  }
}

// Create alone leaves the screen valid; Load with no config.ini in wdata clears Valid and builds
// no buttons.
TEST_F(ShareConfig, NoDescriptionIsInvalid) {
  TShareScreen screen;
  screen.Create();
  EXPECT_TRUE(screen.Valid);
  screen.Load(0);
  EXPECT_FALSE(screen.Valid);
  EXPECT_TRUE(screen.Buttons.empty());
}

// Reads the real generated game folder: every button but the last, which is the exit button, must
// be active and point to a file that exists.
TEST_F(ShareConfig, TheGeneratedDescriptionIsValid) {
  platform::SetRoot(QUORVANE_GAME_DIR);
  TShareScreen screen;
  screen.Create();
  screen.Load(0);
  EXPECT_TRUE(screen.Valid);
  ASSERT_GE(screen.Buttons.size(), 3u);                     // two link buttons or more, and the exit button
  for (size_t i = 0; i + 1 < screen.Buttons.size(); ++i) {
    EXPECT_TRUE(screen.Buttons[i].Active);
    EXPECT_TRUE(platform::FileExists(screen.Buttons[i].Action)) << screen.Buttons[i].Action;
  }
  EXPECT_TRUE(screen.ExitButton() != nullptr);
  EXPECT_GT(screen.Countdown, 0);
}
