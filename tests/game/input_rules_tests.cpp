// The pointer's position rules and the boss key's modifier mask.
#include <gtest/gtest.h>

#include "shell/input.h"

TEST(PointerRules, FieldUnitsToScreenPixels) {
  struct Case { double x, y; int px, py; } cases[] = {
    {-16, 12, 0, 0}, {0, 0, 400, 300}, {16, -12, 800, 600}, {-15.99, 11.99, 0, 0}, {3.2, -4.8, 480, 420},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointerPixelXFrom(c.x), c.px) << c.x;
    EXPECT_EQ(PointerPixelYFrom(c.y), c.py) << c.y;
  }
}

TEST(PointerRules, InAWindowTheBoundsAreInsideAndOutsideHasNoPosition) {
  // Client area 800 x 600 at (100, 50).
  const PointerInWindow middle = PointerFromDesktop(500, 350, 100, 50, 900, 650);
  EXPECT_TRUE(middle.inside);
  EXPECT_DOUBLE_EQ(middle.x, 0);
  EXPECT_DOUBLE_EQ(middle.y, 0);
  const PointerInWindow corner = PointerFromDesktop(100, 50, 100, 50, 900, 650);
  EXPECT_TRUE(corner.inside);
  EXPECT_DOUBLE_EQ(corner.x, -16);
  EXPECT_DOUBLE_EQ(corner.y, 12);
  const PointerInWindow far = PointerFromDesktop(900, 650, 100, 50, 900, 650);
  EXPECT_TRUE(far.inside);
  EXPECT_DOUBLE_EQ(far.x, 16);
  EXPECT_DOUBLE_EQ(far.y, -12);
  EXPECT_FALSE(PointerFromDesktop(99, 350, 100, 50, 900, 650).inside);
  EXPECT_FALSE(PointerFromDesktop(500, 651, 100, 50, 900, 650).inside);
  EXPECT_FALSE(PointerFromDesktop(0, 0, 0, 0, 0, 0).inside);   // no window: no position, no division by zero
}

TEST(BossKey, ModifierMaskIsShiftOneAltTwoCtrlFour) {
  EXPECT_EQ(BossModifierMask(false, false, false), 0);
  EXPECT_EQ(BossModifierMask(true, false, false), 1);
  EXPECT_EQ(BossModifierMask(false, true, false), 2);
  EXPECT_EQ(BossModifierMask(false, false, true), 4);
  EXPECT_EQ(BossModifierMask(true, true, true), 7);
}
