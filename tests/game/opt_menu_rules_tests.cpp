// The options panel's rules on their own: focus, volume steps and knob places, boss-key codes, key texts and the
// slide shared by the side panels.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine.h"
#include "menus/key_name.h"
#include "menus/opt_menu.h"
#include "menus/panel_slide.h"
#include "core/saved_files.h"

TEST(OptMenuRules, FocusMovesBetweenTheTabRowAndTheRowsOfEachPage) {
  struct Case { uint8_t from, page; bool up; uint8_t to; } cases[] = {
    {1, 1, true, kOptTabRow},  {kOptTabRow, 1, false, 1}, {kOptTabRow, 2, true, kOptTabRow},
    {2, 1, true, 1},           {1, 1, false, 2},          {3, 1, false, 3},   // the last row of page 1 stays
    {3, 2, false, 4},          {5, 2, false, 5},          {5, 2, true, 4},    // page 2 has five rows
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextOptSelection(c.from, c.page, c.up), c.to) << int{c.from} << " page " << int{c.page} << " up " << c.up;
}

TEST(OptMenuRules, VolumesStepWithinTheRangeAndFollowThePointer) {
  EXPECT_EQ(SteppedVolume(98, true), 100);
  EXPECT_EQ(SteppedVolume(100, true), 100);
  EXPECT_EQ(SteppedVolume(2, false), 0);
  EXPECT_EQ(SteppedVolume(0, false), 0);
  EXPECT_EQ(SteppedVolume(50, false), 46);
  EXPECT_EQ(SteppedVolume(150, true), 150);   // a value from an edited file moves only back towards the range
  EXPECT_EQ(SteppedVolume(150, false), 100);

  struct Case { int x, volume; } cases[] = {{0, 0}, {476, 0}, {480, 0}, {481, 0}, {620, 50}, {759, 99},
                                            {760, 100}, {769, 100}};
  for (const Case& c : cases) EXPECT_EQ(VolumeAtPointer(c.x), c.volume) << "x " << c.x;
  // The knob shows the volume it stands for: 280 pixels for 0 .. 100, 500 pixels further right when slid out.
  EXPECT_DOUBLE_EQ(static_cast<double>(KnobX(480, 100, 0)), 480);
  EXPECT_DOUBLE_EQ(static_cast<double>(KnobX(480, 100, 100)), 760);
  EXPECT_DOUBLE_EQ(static_cast<double>(KnobX(480, 0, 50)), 1120);
}

TEST(OptMenuRules, OnlyLettersDigitsAndFunctionKeysBecomeTheBossKey) {
  for (int code : {2, 11, 14, 15, 16, 27, 30, 38, 44, 50, 59, 68, 69, 87, 88})
    EXPECT_TRUE(AcceptedBossKey(code)) << code;
  for (const int code : std::initializer_list<int>{0, 1, Key::Enter, Key::LeftCtrl, 39, 42, 43, 51, Key::Space, 58,
                                                  70, 86, 89, Key::Up, Key::Left, Key::Right, Key::Down, 255})
    EXPECT_FALSE(AcceptedBossKey(code)) << code;
}

// A key's name sits inside its field on page 2: picture x 222 .. 458 of the page placed at screen x 327, so text x
// 5.96 .. 15.4, and 8 pixels (0.32) in from each end.
TEST(OptMenuRules, KeyNamesStayInsideTheirFields) {
  constexpr float kLeft = 5.96f + 0.32f, kRight = 15.4f - 0.32f;
  struct Case {
    const char* text;
    float width;                     // at scale 0.5, text units (the menu font's advances)
    bool usualPlace;                 // printed where 10.7 - 0.25 per character puts it, at scale 0.5
    bool smaller;
  } cases[] = {
    {"LEFT", 2.28f, true, false},
    {"?", 0.48f, true, false},
    {"", 0, true, false},                                     // Enter bound: nothing to show
    {"BACKSPACE", 5.66f, true, false},
    {"CTRL+SHIFT+F12", 8.54f, false, false},                  // fits, but the usual place runs past the end
    {"CTRL+ALT+SHIFT+?", 9.52f, false, true},
    {"CTRL+ALT+SHIFT+BACKSPACE", 14.7f, false, true},          // the longest there is
  };
  for (const Case& c : cases) {
    const size_t length = std::strlen(c.text);
    const KeyRowPlace in = KeyRowTextPlace(length, c.width, 100);
    const float shown = c.width * in.Scale / 0.5f;
    if (c.usualPlace) {
      EXPECT_FLOAT_EQ(in.X, KeyRowTextX(length, 100)) << c.text;
    } else {
      EXPECT_NEAR(in.X + shown / 2, 10.68f, 1e-4) << c.text << " is centred in its field";
    }
    EXPECT_EQ(in.Scale < 0.5f, c.smaller) << c.text;
    EXPECT_LE(in.Scale, 0.5f) << c.text;
    EXPECT_GE(in.X, kLeft - 1e-4f) << c.text;
    EXPECT_LE(in.X + shown, kRight + 1e-4f) << c.text;
    if (c.smaller) {
      EXPECT_NEAR(shown, kRight - kLeft, 1e-4) << c.text << " fills its field";
    }
    // Slid out, the same text moves with the panel.
    const KeyRowPlace out = KeyRowTextPlace(length, c.width, 0);
    EXPECT_FLOAT_EQ(out.X, in.X + 20) << c.text;
    EXPECT_FLOAT_EQ(out.Scale, in.Scale) << c.text;
  }
}

TEST(OptMenuRules, KeyTextsAndTheirPlaces) {
  EXPECT_EQ(WithModifiers(true, false, true, KeyName(Key::F12)), "CTRL+SHIFT+F12");
  EXPECT_EQ(WithModifiers(true, true, true, "?"), "CTRL+ALT+SHIFT+?");
  EXPECT_EQ(WithModifiers(false, false, false, KeyName(Key::Enter)), "");
  // Centred on text x 10.7 when in, 20 units (500 pixels) further right when out.
  EXPECT_FLOAT_EQ(KeyRowTextX(4, 100), 9.7f);
  EXPECT_FLOAT_EQ(KeyRowTextX(0, 0), 30.7f);
  // Page 2's rows under the pointer, edges outside.
  struct Case { int x, y; uint8_t row; } cases[] = {
    {391, 291, 1}, {789, 334, 1}, {390, 300, 0}, {790, 300, 0}, {500, 290, 0}, {500, 335, 0}, {500, 336, 0},
    {500, 337, 2}, {500, 376, 3}, {500, 414, 3}, {500, 415, 4}, {500, 449, 4}, {500, 450, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyRowAt(c.x, c.y), c.row) << c.x << ", " << c.y;
}

TEST(OptMenuRules, DefaultKeysLeaveVolumesDisplayModeAndTextAlone) {
  GameSettings settings = DefaultSettings();
  settings.Windowed = 0;
  settings.SoundVolume = 12;
  settings.MusicVolume = 34;
  settings.AddText.Assign("abc");
  settings.BossKey = 30;
  settings.BossAlt = settings.BossCtrl = settings.BossShift = 1;
  settings.KeyLeft = settings.KeyRight = settings.KeyFire = Key::Enter;
  GameSettings expected = DefaultSettings();
  expected.Windowed = 0;
  expected.SoundVolume = 12;
  expected.MusicVolume = 34;
  expected.AddText.Assign("abc");
  RestoreDefaultKeys(settings);
  EXPECT_EQ(std::memcmp(&settings, &expected, sizeof(settings)), 0);
}

TEST(KeyNames, EachKindOfKeyHasItsName) {
  struct Case { int code; std::string name; } cases[] = {
    {Key::Esc, "ESCAPE"}, {Key::Digit1, "1"}, {Key::Digit0, "0"}, {12, "-"}, {Key::Backspace, "BACKSPACE"},
    {Key::Tab, "TAB"}, {Key::Q, "\x89"}, {27, "\x9A"}, {Key::A, "\x94"}, {40, "\x9D"}, {Key::Z, "\x9F"},
    {52, "\x9E"}, {Key::LeftCtrl, "L CTRL"}, {Key::RightCtrl, "R CTRL"}, {Key::LeftShift, "L SHIFT"},
    {Key::RightShift, "R SHIFT"}, {Key::LeftAlt, "L ALT"}, {Key::RightAlt, "R ALT"}, {Key::Space, "SPACE"},
    {Key::F1, "F1"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"}, {Key::Left, "LEFT"},
    {Key::Right, "RIGHT"},
    // Keys without a name show as empty text.
    {0, ""}, {Key::Enter, ""}, {Key::Up, ""}, {Key::Down, ""}, {41, ""}, {53, ""}, {69, ""}, {Key::Pause, ""},
    {255, ""}, {-1, ""}, {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
  int named = 0;
  for (int code = 0; code < 256; ++code) named += !KeyName(code).empty();
  EXPECT_EQ(named, 68);
}

TEST(PanelSlide, ThirtyThreeFramesInAndOutAndStillAtRest) {
  int32_t slide = 1, frames = 0;                     // Open
  while (slide < kSlideIn) slide = NextSlide(slide, true), ++frames;
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(NextSlide(kSlideIn, true), kSlideIn);    // at rest in
  slide = kSlideIn - 1, frames = 0;                  // Close
  while (slide > 0) slide = NextSlide(slide, false), ++frames;
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(NextSlide(0, false), 0);                 // at rest out
  EXPECT_EQ(NextSlide(0, true), 0);                  // only Open starts it
  EXPECT_EQ(NextSlide(50, false), 47);               // closed while coming in: it turns back
  EXPECT_DOUBLE_EQ(static_cast<double>(SlideOffset(0)), 500);
  EXPECT_DOUBLE_EQ(static_cast<double>(SlideOffset(100)), 0);
}
