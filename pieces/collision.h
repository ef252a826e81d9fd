// The box test every piece of play shares, and the ball's collision rules as plain functions:
// the eight contact zones around an obstacle, the corner rule, the three bounces and the bat's limits.
#pragma once

#include <cstdint>

// Which way the bat moves, or what the mouse asks of it.
enum : uint8_t { kMoveNone = 0, kMoveLeft = 1, kMoveRight = 2 };

// A box in field units; Top >= Bottom for a well-formed box.
struct Rect4 {
  double Top, Left, Bottom, Right;
};

// True when an edge of one box lies inside the other's span on both axes (bounds inclusive).
// Two boxes that cross like a plus sign, with no such edge, do not overlap by this test.
bool RectsOverlap(const Rect4& a, const Rect4& b);

// The centre test: the point (x +- 0.001, y +- 0.001) touches the box [left, right] x [bottom, top].
bool CentreInside(long double x, long double y, long double left, long double right, long double bottom,
                  long double top);

// What a hit does to the ball's direction.
enum class Bounce : uint8_t { None, Vertical, Horizontal, Reversal };

// Contact zones around an obstacle with centre (cx, cy) and half sizes (hw, hh), for a ball of radius r:
// 1 under the bottom face, 2 over the top, 3 left of the left face, 4 right of the right face,
// 5 top-left corner, 6 top-right, 7 bottom-right, 8 bottom-left.
constexpr int kContactZones = 8;
Rect4 ContactZone(int zone, long double cx, long double cy, long double hw, long double hh, long double r);

// The first zone (1 .. 8, in that order) the ball box overlaps; 0 when none does.
int FindContactZone(const Rect4& ballBox, long double cx, long double cy, long double hw, long double hh,
                    long double r);

// The answer of a zone. The neighbour flags tell which grid neighbours of a block exist (all false for
// anything that is not a block); a is the ball's direction (radians clockwise from up), not normalised.
Bounce ZoneAnswer(int zone, long double a, bool above, bool right, bool below, bool left);

// The direction after a bounce with jitter j.
long double Bounced(Bounce bounce, long double a, long double j);

// A jitter drawn from the game's random generator: one of +-0.02, +-0.04, ... +-0.2.
long double DrawJitter();

// The bat's steering: a moving bat turns the bounce by 30 degrees its way (moveDir 1 left, 2 right).
long double BatSteered(long double a, uint8_t moveDir);

// The bat's limits: a steep bounce to the right leaves at 45 degrees, a steep one to the left at 315.
// Angles below 0 are left alone (a flat bounce to the upper left stays flat).
long double BatBounceLimited(long double a);

// A direction brought into 0 .. 2 pi the way the ball does it at the start of each frame.
long double NormalisedAngle(long double a);
