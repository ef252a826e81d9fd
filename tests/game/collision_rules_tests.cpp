// The ball's collision rules: the box test, the eight contact zones, the corner rule, the bounces and the
// bat's limits.
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "core/game_random.h"
#include "pieces/collision.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

Rect4 BoxAt(double x, double y, double half = 0.001) { return Rect4{y + half, x - half, y - half, x + half}; }

struct OverlapCase {
  const char* what;
  Rect4 a, b;
  bool overlap;
};

TEST(RectsOverlap, EdgesInsideTheOtherSpanOnBothAxes) {
  // Rect4 is Top, Left, Bottom, Right.
  const OverlapCase cases[] = {
    {"the same box", {1, -1, -1, 1}, {1, -1, -1, 1}, true},
    {"a small box inside", {1, -1, -1, 1}, {0.1, -0.1, -0.1, 0.1}, true},
    {"a big box around", {0.1, -0.1, -0.1, 0.1}, {1, -1, -1, 1}, true},
    {"corners overlapping", {1, -1, -1, 1}, {2, 0.5, 0.5, 2}, true},
    {"edges touching (inclusive)", {1, -1, -1, 1}, {3, 1, 1, 3}, true},
    {"apart on x", {1, -1, -1, 1}, {1, 1.01, -1, 2}, false},
    {"apart on y", {1, -1, -1, 1}, {3, -1, 1.01, 1}, false},
    {"crossed like a plus sign", {0.2, -2, -0.2, 2}, {2, -0.2, -2, 0.2}, false},
    {"a tall box through a wide one, edges inside", {0.2, -2, -0.2, 2}, {2, 1.5, -2, 2.5}, true},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(ContactZones, EachZoneAnswersFirstAroundABox) {
  // A box 2 x 1 at the origin, ball radius 0.4.
  const long double hw = 1, hh = 0.5, r = 0.4L;
  struct Case { double x, y; int zone; };
  const Case cases[] = {
    {0, -0.6, 1}, {0, 0.6, 2}, {-1.2, 0, 3}, {1.2, 0, 4},
    {-1.3, 0.7, 5}, {1.3, 0.7, 6}, {1.3, -0.7, 7}, {-1.3, -0.7, 8},
    {-1.08, -0.7, 1},   // the face zones reach r / 4 beyond the corners and are tested first
    {0, 0, 0}, {0, -2, 0}, {3, 0, 0}, {-1.7, 0.7, 0},
    // The top-left corner reaches 1.21 r above the face, the others 1.41 r.
    {-1.3, 1.02, 0}, {1.3, 1.02, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindContactZone(BoxAt(c.x, c.y), 0, 0, hw, hh, r), c.zone) << "at (" << c.x << ", " << c.y << ")";
}

TEST(ZoneAnswer, FacesBounceOneWay) {
  for (long double a : {0.1L, 1.0L, 3.0L, 5.0L}) {
    EXPECT_EQ(ZoneAnswer(1, a, true, true, true, true), Bounce::Vertical);
    EXPECT_EQ(ZoneAnswer(2, a, false, false, false, false), Bounce::Vertical);
    EXPECT_EQ(ZoneAnswer(3, a, false, false, false, false), Bounce::Horizontal);
    EXPECT_EQ(ZoneAnswer(4, a, true, true, true, true), Bounce::Horizontal);
  }
}

TEST(ZoneAnswer, CornerWithOneNeighbourFollowsTheSideNeighbour) {
  // Zone, flags (above, right, below, left), expected: a side neighbour makes a row (vertical bounce),
  // one above or below makes a wall (horizontal bounce), whatever the direction.
  struct Case { int zone; bool above, right, below, left; Bounce expected; };
  const Case cases[] = {
    {5, false, false, false, true, Bounce::Vertical}, {5, true, false, false, false, Bounce::Horizontal},
    {6, false, true, false, false, Bounce::Vertical}, {6, true, false, false, false, Bounce::Horizontal},
    {7, false, true, false, false, Bounce::Vertical}, {7, false, false, true, false, Bounce::Horizontal},
    {8, false, false, false, true, Bounce::Vertical}, {8, false, false, true, false, Bounce::Horizontal},
    // Neighbours that do not belong to the zone change nothing.
    {5, false, true, true, true, Bounce::Vertical}, {7, true, false, true, true, Bounce::Horizontal},
  };
  for (const Case& c : cases)
    for (long double a : {0.3L, 2.0L, 4.0L, 6.0L})
      EXPECT_EQ(ZoneAnswer(c.zone, a, c.above, c.right, c.below, c.left), c.expected)
          << "zone " << c.zone << " a " << double(a);
}

TEST(ZoneAnswer, FreeCornerDependsOnTheDirection) {
  struct Case { int zone; long double a; Bounce expected; };
  const Case cases[] = {
    // Top-left: reversal coming down-right at it, vertical going up, horizontal otherwise.
    {5, 0.6L * kPi, Bounce::Reversal}, {5, 0.3L * kPi, Bounce::Vertical}, {5, 1.2L * kPi, Bounce::Horizontal},
    {5, kPi / 2, Bounce::Horizontal},
    // Top-right: reversal coming down-left, vertical above 3 pi / 2.
    {6, 1.2L * kPi, Bounce::Reversal}, {6, 1.8L * kPi, Bounce::Vertical}, {6, 0.5L * kPi, Bounce::Horizontal},
    // Bottom-right: reversal going up-left; otherwise vertical above pi, horizontal up to pi.
    {7, 1.8L * kPi, Bounce::Reversal}, {7, 1.2L * kPi, Bounce::Vertical}, {7, 0.8L * kPi, Bounce::Horizontal},
    {7, kPi, Bounce::Horizontal},
    // Bottom-left: reversal going up-right; otherwise horizontal from pi, vertical below.
    {8, 0.3L * kPi, Bounce::Reversal}, {8, kPi, Bounce::Horizontal}, {8, 0.8L * kPi, Bounce::Vertical},
    {8, 0, Bounce::Vertical},
    // Angles are taken as they are: a negative angle is below every limit.
    {6, -0.2L, Bounce::Horizontal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneAnswer(c.zone, c.a, false, false, false, false), c.expected) << "zone " << c.zone << " a " << double(c.a);
    EXPECT_EQ(ZoneAnswer(c.zone, c.a, true, true, true, true), c.expected) << "surrounded, zone " << c.zone;
  }
}

TEST(Bounces, VerticalHorizontalAndReversal) {
  EXPECT_NEAR(double(Bounced(Bounce::Vertical, 0.3L, 0.02L)), double(kPi - 0.3L + 0.02L), 1e-15);
  EXPECT_NEAR(double(Bounced(Bounce::Horizontal, 1.0L, -0.04L)), double(4 * kPi - 1.0L - 0.04L), 1e-15);
  EXPECT_NEAR(double(Bounced(Bounce::Reversal, 1.0L, 0.2L)), double(1.0L + kPi + 0.2L), 1e-15);
  // A horizontal bounce comes back below 2 pi by the next frame's normalisation.
  EXPECT_NEAR(double(NormalisedAngle(Bounced(Bounce::Horizontal, 1.0L, 0))), double(2 * kPi - 1.0L), 1e-15);
  EXPECT_NEAR(double(NormalisedAngle(-0.5L)), double(2 * kPi - 0.5L), 1e-15);
  EXPECT_NEAR(double(NormalisedAngle(2 * kPi + 0.5L)), 0.5, 1e-15);
}

TEST(Bounces, JitterIsOneOfTwentySmallSteps) {
  SetFixedSeed(true, 7);
  Randomize();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const long double j = DrawJitter();
    const int fiftieths = static_cast<int>(j * 50 + (j > 0 ? 0.5L : -0.5L));
    EXPECT_NEAR(double(j * 50), fiftieths, 1e-12);
    EXPECT_TRUE(fiftieths != 0 && fiftieths >= -10 && fiftieths <= 10) << double(j);
    seen.insert(fiftieths);
  }
  EXPECT_EQ(seen.size(), 20u);
}

TEST(BatBounce, SteepBouncesAreLimitedFlatLeftOnesAreNot) {
  for (int step = -10; step <= 10; ++step) {
    const long double j = step / 50.0L;
    // Down-right at 0.55 pi onto a still bat: 0.45 pi +- J, which the limit sets to pi / 4.
    EXPECT_NEAR(double(BatBounceLimited(Bounced(Bounce::Vertical, 0.55L * kPi, j))), double(kPi / 4), 1e-15);
    // The mirror case at 1.45 pi gives -0.45 pi +- J: below 0, never changed, nearly flat to the left.
    const long double left = BatBounceLimited(Bounced(Bounce::Vertical, 1.45L * kPi, j));
    EXPECT_NEAR(double(left), double(-0.45L * kPi + j), 1e-15);
  }
  EXPECT_NEAR(double(BatBounceLimited(1.2L * kPi)), double(7 * kPi / 4), 1e-15);
  EXPECT_NEAR(double(BatBounceLimited(0.2L * kPi)), double(0.2L * kPi), 1e-15);  // already shallow enough
  EXPECT_NEAR(double(BatBounceLimited(1.8L * kPi)), double(1.8L * kPi), 1e-15);
}

TEST(BatBounce, AMovingBatTurnsTheBallItsWay) {
  EXPECT_NEAR(double(BatSteered(1.0L, 1)), double(1.0L - kPi / 6), 1e-15);
  EXPECT_NEAR(double(BatSteered(1.0L, 2)), double(1.0L + kPi / 6), 1e-15);
  EXPECT_NEAR(double(BatSteered(1.0L, 0)), 1.0, 1e-15);
}

TEST(CentreInside, TouchesWithinAThousandth) {
  EXPECT_TRUE(CentreInside(0, 0, -1, 1, -1, 1));
  EXPECT_TRUE(CentreInside(1.0005L, 0, -1, 1, -1, 1));
  EXPECT_FALSE(CentreInside(1.002L, 0, -1, 1, -1, 1));
  EXPECT_FALSE(CentreInside(0, -1.002L, -1, 1, -1, 1));
}

}  // namespace
