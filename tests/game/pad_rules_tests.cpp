// The gamepad's rules: the stick's share of the bat's speed, the menus' directions and their repeat, and the
// pad's letter-by-letter edit of a name.
#include <gtest/gtest.h>

#include <string>

#include "menus/record_input_menu.h"
#include "texts/texts.h"
#include "pieces/bat.h"
#include "shell/pad_input.h"

namespace {

// Each case is an axis reading, a dead zone and the expected tilt. A reading inside the dead zone,
// or exactly on its edge (8000 with 8000), gives 0. Outside it the tilt is the raw reading over
// 32767 and is not rescaled from the edge, so 8001 gives 8001/32767 rather than a tiny value.
// -32768 gives exactly -1, a dead zone of 0 lets even 100 through, and a dead zone wider than the
// reading gives 0.
TEST(PadRules, TheStickMovesTheBatInProportionToItsTiltOutsideTheDeadZone) {
  struct Case { int axis, deadZone; long double tilt; };
  for (const Case& c : {Case{0, 8000, 0}, Case{8000, 8000, 0}, Case{-8000, 8000, 0}, Case{8001, 8000, 8001 / 32767.0L},
                        Case{16384, 8000, 16384 / 32767.0L}, Case{-16384, 8000, -16384 / 32767.0L},
                        Case{32767, 8000, 1}, Case{-32768, 8000, -1}, Case{100, 0, 100 / 32767.0L},
                        Case{31000, 32000, 0}})
    EXPECT_DOUBLE_EQ(static_cast<double>(StickTilt(c.axis, c.deadZone)), static_cast<double>(c.tilt))
        << c.axis << " with a dead zone of " << c.deadZone;
}

// The menu threshold is the larger of half a tilt (16384) and the dead zone. The stick counts only
// strictly past it: 16384 against 16384 gives no direction, 20000 does. The four flags are up,
// down, left and right, followed by the stick's x and y.
TEST(PadRules, TheDpadAndTheStickPastItsThresholdAreTheFourDirections) {
  const int threshold = MenuStickThreshold(8000);
  EXPECT_EQ(threshold, 16384) << "half a tilt when the dead zone is smaller";
  EXPECT_EQ(MenuStickThreshold(20000), 20000);
  PadDirections none = PadDirectionsFrom(false, false, false, false, 16384, -16384, threshold);
  EXPECT_FALSE(none.up || none.down || none.left || none.right);
  PadDirections stick = PadDirectionsFrom(false, false, false, false, 20000, -20000, threshold);
  EXPECT_TRUE(stick.right && stick.up && !stick.left && !stick.down) << "up is a negative y";
  PadDirections dpad = PadDirectionsFrom(false, true, true, false, 0, 0, threshold);
  EXPECT_TRUE(dpad.down && dpad.left && !dpad.up && !dpad.right);
}

// Step returns true on each frame the held direction should act. The start lies about 300 ms
// before the 32-bit tick wraps, so every later time passes zero. The delays must therefore be
// measured as unsigned differences. A plain "now > then" comparison would break here.
TEST(PadRules, AHeldDirectionActsOnceThenRepeatsAfterADelayAtASteadyRate) {
  PadRepeat repeat;
  uint32_t t = 4'294'967'000u;       // the tick wraps on the way
  EXPECT_TRUE(repeat.Step(true, t)) << "the press";
  EXPECT_FALSE(repeat.Step(true, t + kPadRepeatDelayMs - 1));
  EXPECT_TRUE(repeat.Step(true, t + kPadRepeatDelayMs)) << "the first repeat";
  EXPECT_FALSE(repeat.Step(true, t + kPadRepeatDelayMs + kPadRepeatMs - 1));
  EXPECT_TRUE(repeat.Step(true, t + kPadRepeatDelayMs + kPadRepeatMs));
  // Letting go returns false and forgets the hold, so the next press acts at once with no delay.
  EXPECT_FALSE(repeat.Step(false, t + 5000)) << "let go";
  EXPECT_TRUE(repeat.Step(true, t + 5001)) << "pressed again: at once";
}

// The result holds the new field and whether the cursor sits on a letter. If not, the cursor is on
// the blank after the last letter. Stepping runs in a ring: blank, first letter through last
// letter, blank. Small letters step through their own run. The field holds at most ten letters, so
// Forward on a full field stays put. Back deletes the letter under the cursor, or the one before
// the blank.
TEST(PadRules, ThePadEditsAFieldLetterByLetterAndNeverLeavesABlankInIt) {
  const std::string A = "\x80", B = "\x81", YA = "\x9F", small_a = "\xA0", small_ya = "\xBF";
  const std::string full(10, '\x85');
  struct Case { std::string field; bool onLetter; PadEdit edit; PadFieldEdit expected; const char* what; };
  const Case cases[] = {
      {"", false, PadEdit::Next, {A, true}, "up on the blank gives the first letter"},
      {"", false, PadEdit::Previous, {YA, true}, "down on the blank gives the last letter"},
      {A, true, PadEdit::Next, {B, true}, "up steps the letter"},
      {B, true, PadEdit::Previous, {A, true}, "down steps back"},
      {YA, true, PadEdit::Next, {"", false}, "past the last letter lies the blank"},
      {A + A, true, PadEdit::Previous, {A, false}, "before the first letter lies the blank"},
      {small_ya, true, PadEdit::Next, {"", false}, "a small letter steps through the small letters"},
      {small_a, true, PadEdit::Next, {"\xA1", true}, "a small letter stays small"},
      {A, true, PadEdit::Forward, {A, false}, "right moves to the blank after the letter"},
      {A, false, PadEdit::Forward, {A, false}, "right on the blank stays"},
      {full, true, PadEdit::Forward, {full, true}, "no place after the tenth letter"},
      {full, false, PadEdit::Next, {std::string(9, '\x85') + "\x86", true}, "a full field changes its last letter"},
      {A + B, true, PadEdit::Back, {A, true}, "left deletes the letter under the cursor"},
      {A + B, false, PadEdit::Back, {A, false}, "left on the blank deletes the letter before it"},
      {A, true, PadEdit::Back, {"", false}, "the last letter deleted leaves the blank"},
      {"", false, PadEdit::Back, {"", false}, "nothing to delete"},
  };
  // The capitals come from the Russian language's "keyboard.letters" text after conversion to font
  // codes, so the tests follow that text.
  const LetterRange cyrillic = CapitalsOf(texts::ToFontCode(*texts::FindLanguage("ru")->Find("keyboard.letters")));
  for (const Case& c : cases) EXPECT_EQ(PadEditField(c.field, c.onLetter, c.edit, cyrillic), c.expected) << c.what;

  // Three letters made from an empty field: up, right, up up, right, down.
  PadFieldEdit edit{"", false};
  // Traced: Next on the blank gives A, and Forward moves to the blank after it. Next gives A
  // again, then B. Forward reaches the blank, and Previous there gives the last letter, YA.
  for (PadEdit step : {PadEdit::Next, PadEdit::Forward, PadEdit::Next, PadEdit::Next, PadEdit::Forward,
                       PadEdit::Previous})
    edit = PadEditField(edit.field, edit.onLetter, step, cyrillic);
  EXPECT_EQ(edit.field, A + B + YA);
}

// The English letter text gives the range 'A'..'Z', and small letters 'a'..'z' step the same way.
// A last character outside the range is dropped, leaving the cursor on the blank.
TEST(PadRules, InEnglishThePadStepsThroughTheLatinAlphabet) {
  const LetterRange latin = CapitalsOf(texts::ToFontCode(*texts::FindLanguage("en")->Find("keyboard.letters")));
  EXPECT_EQ(latin.First, 'A');
  EXPECT_EQ(latin.Last, 'Z');
  struct Case { std::string field; bool onLetter; PadEdit edit; PadFieldEdit expected; };
  const Case cases[] = {
      {"", false, PadEdit::Next, {"A", true}},   {"", false, PadEdit::Previous, {"Z", true}},
      {"Z", true, PadEdit::Next, {"", false}},   {"a", true, PadEdit::Next, {"b", true}},
      {"z", true, PadEdit::Next, {"", false}},   {"A\x80", true, PadEdit::Next, {"A", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(PadEditField(c.field, c.onLetter, c.edit, latin), c.expected) << c.field;
}

}  // namespace
