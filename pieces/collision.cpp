// The box test and the ball's collision rules.
#include "pieces/collision.h"

#include "core/game_random.h"
#include "core/units.h"

namespace {

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// An edge of p lies inside q's span on both axes.
bool Inside(const Rect4& p, const Rect4& q) {
  return (Within(p.Left, q.Left, q.Right) || Within(p.Right, q.Left, q.Right)) &&
         (Within(p.Top, q.Bottom, q.Top) || Within(p.Bottom, q.Bottom, q.Top));
}

Rect4 Box(long double xFrom, long double xTo, long double yFrom, long double yTo) {
  return Rect4{static_cast<double>(yTo), static_cast<double>(xFrom), static_cast<double>(yFrom),
               static_cast<double>(xTo)};
}

}  // namespace

bool RectsOverlap(const Rect4& a, const Rect4& b) { return Inside(b, a) || Inside(a, b); }

bool CentreInside(long double x, long double y, long double left, long double right, long double bottom,
                  long double top) {
  auto in = [](long double v, long double lo, long double hi) { return v >= lo && v <= hi; };
  return (in(x - 0.001L, left, right) || in(x + 0.001L, left, right)) &&
         (in(y - 0.001L, bottom, top) || in(y + 0.001L, bottom, top));
}

Rect4 ContactZone(int zone, long double cx, long double cy, long double hw, long double hh, long double r) {
  const long double l = cx - hw, rt = cx + hw, b = cy - hh, t = cy + hh;
  switch (zone) {
    case 1: return Box(l - r / 4, rt + r / 4, b - r, b);
    case 2: return Box(l - r / 4, rt + r / 4, t, t + r);
    case 3: return Box(l - r, l, b - r / 4, t + r / 4);
    case 4: return Box(rt, rt + r, b - r / 4, t + r / 4);
    // The top-left corner reaches only 1.21 r above the face, the others 1.41 r.
    case 5: return Box(l - 1.41L * r, l, t, t + 1.21L * r);
    case 6: return Box(rt, rt + 1.41L * r, t, t + 1.41L * r);
    case 7: return Box(rt, rt + 1.41L * r, b - 1.41L * r, b);
    case 8: return Box(l - 1.41L * r, l, b - 1.41L * r, b);
    default: return Rect4{0, 0, 0, 0};
  }
}

int FindContactZone(const Rect4& ballBox, long double cx, long double cy, long double hw, long double hh,
                    long double r) {
  for (int zone = 1; zone <= kContactZones; ++zone)
    if (RectsOverlap(ballBox, ContactZone(zone, cx, cy, hw, hh, r))) return zone;
  return 0;
}

Bounce ZoneAnswer(int zone, long double a, bool above, bool right, bool below, bool left) {
  if (zone == 1 || zone == 2) return Bounce::Vertical;
  if (zone == 3 || zone == 4) return Bounce::Horizontal;
  // Corners: when exactly one neighbour exists, a side neighbour makes the corner part of a flat
  // row (vertical bounce) and a neighbour above or below makes it part of a wall (horizontal bounce).
  bool first = false, second = false, side = false;
  switch (zone) {
    case 5: first = above; second = left; side = left; break;
    case 6: first = above; second = right; side = right; break;
    case 7: first = right; second = below; side = right; break;
    case 8: first = left; second = below; side = left; break;
    default: return Bounce::None;
  }
  if (first != second) return side ? Bounce::Vertical : Bounce::Horizontal;
  // A free (or fully surrounded) corner: a ball coming straight at it goes back, others glance off.
  switch (zone) {
    case 5:
      if (a > kPi / 2 && a < kPi) return Bounce::Reversal;
      return a < kPi / 2 ? Bounce::Vertical : Bounce::Horizontal;
    case 6:
      if (a > kPi && a < 3 * kPi / 2) return Bounce::Reversal;
      return a > 3 * kPi / 2 ? Bounce::Vertical : Bounce::Horizontal;
    case 7:
      if (a > 3 * kPi / 2 && a < 2 * kPi) return Bounce::Reversal;
      return a > kPi ? Bounce::Vertical : Bounce::Horizontal;
    default:  // 8
      if (a > 0 && a < kPi / 2) return Bounce::Reversal;
      return a >= kPi ? Bounce::Horizontal : Bounce::Vertical;
  }
}

long double Bounced(Bounce bounce, long double a, long double j) {
  switch (bounce) {
    case Bounce::Vertical: return kPi - a + j;
    // 4 pi - a: the next frame's normalisation brings it back below 2 pi.
    case Bounce::Horizontal: return 2 * (2 * kPi - a) + a + j;
    case Bounce::Reversal: return a + kPi + j;
    default: return a;
  }
}

long double DrawJitter() {
  const int sign = 1 - 2 * Random(2);  // drawn first
  const int step = Random(10) + 1;
  return static_cast<long double>(sign) * step / 50;
}

long double BatSteered(long double a, uint8_t moveDir) {
  if (moveDir == kMoveLeft) return a - kPi / 6;
  if (moveDir == kMoveRight) return a + kPi / 6;
  return a;
}

long double BatBounceLimited(long double a) {
  if (a > kPi / 3 && a < kPi) return kPi / 4;
  if (a > kPi && a < 5 * kPi / 3) return 7 * kPi / 4;
  return a;
}

long double NormalisedAngle(long double a) {
  if (a > 2 * kPi) a -= 2 * kPi;
  if (a < 0) a += 2 * kPi;
  return a;
}
