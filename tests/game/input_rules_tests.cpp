// The pointer's position rules and the boss key's modifier mask.
#include <gtest/gtest.h>

#include "shell/input.h"
#include "shell/window_size.h"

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

TEST(PointerRules, AScaledWindowMapsThroughThePictureAndItsBlackBorderIsOutsideIt) {
  // Client area 1000 x 900 at (100, 50): the picture is 1000 x 750 from y 125 (75 black rows above and below).
  struct Case { int cursorX, cursorY; bool inPicture; int pixelX, pixelY; } cases[] = {
    {100, 125, true, 0, 0},          // the picture's corner
    {600, 500, true, 400, 300},      // its middle
    {1100, 875, true, 800, 600},     // its far corner
    {695, 600, true, 476, 380},
    {600, 100, false, 400, -20},     // in the black above: beyond the picture's top edge
    {600, 949, false, 400, 659},     // in the black below
  };
  for (const Case& c : cases) {
    const PointerInWindow pointer = PointerFromDesktop(c.cursorX, c.cursorY, 100, 50, 1100, 950);
    EXPECT_TRUE(pointer.inside) << c.cursorX << "," << c.cursorY;
    EXPECT_EQ(PointerInPicture(c.cursorX, c.cursorY, 100, 50, 1100, 950), c.inPicture) << c.cursorX << "," << c.cursorY;
    EXPECT_EQ(PointerPixelXFrom(pointer.x), c.pixelX) << c.cursorX << "," << c.cursorY;
    EXPECT_EQ(PointerPixelYFrom(pointer.y), c.pixelY) << c.cursorX << "," << c.cursorY;
  }
}

TEST(BossKey, ModifierMaskIsShiftOneAltTwoCtrlFour) {
  EXPECT_EQ(BossModifierMask(false, false, false), 0);
  EXPECT_EQ(BossModifierMask(true, false, false), 1);
  EXPECT_EQ(BossModifierMask(false, true, false), 2);
  EXPECT_EQ(BossModifierMask(false, false, true), 4);
  EXPECT_EQ(BossModifierMask(true, true, true), 7);
}
