// The bat in its sizes and modes, its gun overlays, missiles and shards, and the drone that shares its hull.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Bat ----------------------------------------------------------------------------------------------------
// The bat's sizes in the picture's pixels, from the game's size table at 25 pixels to the field unit.
struct BatSize {
  int w, h;            // body picture
  // Unlike the integer pixel sizes, this and the two lengths below are converted from field units
  // by BatPixels.
  double halfH;        // collision half height
  int gunW, gunH;      // gun overlay
  double gunLift;      // overlay centre above the collision centre
  double sideOffset;   // missile side offset
};
// Size is 1-based, so size 1 reads row 0 of the table. The three field-unit lengths are scaled in
// long double and narrowed to double, and the integer picture sizes are copied as they stand; for
// example, a half height of 0.4 units becomes 10 px.
BatSize BatPixels(int size) {
  const assets::BatSizeRow& row = assets::kBatSizeTable[size - 1];
  constexpr long double kPixelsPerUnit = assets::kPixelsPerFieldUnit;
  return {row.BodyWidth, row.BodyHeight, static_cast<double>(row.HalfHeight * kPixelsPerUnit), row.GunWidth,
          row.GunHeight, static_cast<double>(row.GunAbove * kPixelsPerUnit),
          static_cast<double>(row.MissileOffset * kPixelsPerUnit)};
}

}  // namespace

// Adds one closed sub-path without clearing the current path and without filling or stroking it,
// so the caller decides how it is drawn. Every rounding scales with h = bottom - top. For top 10
// and bottom 30, h is 20: the flat top runs from x0+11 to x1-11, the ends bulge out to x0 and x1
// at mid height, and the narrower bottom runs from x0+18 to x1-18.
void HullPath(cairo_t* cr, double x0, double top, double x1, double bottom) {
  const double h = bottom - top;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 + h * 0.55, top);
  cairo_line_to(cr, x1 - h * 0.55, top);
  cairo_curve_to(cr, x1 - h * 0.1, top, x1, top + h * 0.35, x1, top + h * 0.5);
  cairo_curve_to(cr, x1, top + h * 0.8, x1 - h * 0.4, bottom, x1 - h * 0.9, bottom);
  cairo_line_to(cr, x0 + h * 0.9, bottom);
  cairo_curve_to(cr, x0 + h * 0.4, bottom, x0, top + h * 0.8, x0, top + h * 0.5);
  cairo_curve_to(cr, x0, top + h * 0.35, x0 + h * 0.1, top, x0 + h * 0.55, top);
  cairo_close_path(cr);
}

// Mode 3 adds gun pylons and switches the accent from cyan to amber, and mode 2 turns the edge
// glow green and pours goo over the top; any other mode gets the plain cyan bat. Each later step
// paints over the earlier ones, so the pylons and thruster glows drawn first end up behind the
// hull.
CanvasPtr DrawBat(int size, int mode) {
  const BatSize s = BatPixels(size);
  auto c = NewCanvas(s.w, s.h);
  cairo_t* cr = c->Cr();
  const double centreY = s.h / 2.0 + 10;  // the collision centre lies 10 px below the picture's centre
  // The hull is exactly the collision height, 2 * halfH, centred on centreY. For a 40 px tall
  // picture with halfH 10, centreY is 30, top is 20 and bottom is 40.
  const double top = centreY - s.halfH, bottom = centreY + s.halfH;
  // A 2 px margin at each side keeps the hull and its outline inside the picture.
  const double x0 = 2, x1 = s.w - 2, mid = s.w / 2.0;
  const Rgba accent = mode == 3 ? pal::Amber : pal::Cyan;
  // Gun pylons reach up towards the overlay.
  if (mode == 3) {
    // The overlay centre sits gunLift above centreY, so the overlay's bottom edge is at centreY -
    // gunLift + gunH/2. Starting 2 px above that tucks the pylon under the overlay, and the height
    // runs 3 px past the hull top, where the hull later covers it.
    const double pylonTop = centreY - s.gunLift + s.gunH / 2.0 - 2;
    // These are the same offsets DrawGunOverlay uses for its barrels, measured from the middle,
    // with a third barrel in the centre for size 4.
    std::vector<double> xs = {mid - s.sideOffset, mid + s.sideOffset};
    if (size == 4) xs.push_back(mid);
    for (double px : xs) {
      // Matches the barrel width bw in DrawGunOverlay: 6 for size 2, otherwise 9.
      const double pw = size == 2 ? 6 : 9;
      cairo_rectangle(cr, px - pw / 2, pylonTop, pw, top - pylonTop + 3);
      FillLinear(cr, px - pw / 2, 0, px + pw / 2, 0,
                 {{0, {0.25, 0.27, 0.32}}, {0.4, {0.75, 0.78, 0.84}}, {1, {0.20, 0.22, 0.26}}});
    }
  }
  // Thruster glow under the hull ends.
  for (double ex : {x0 + s.halfH, x1 - s.halfH}) {
    // One glow for each end pod, centred on the hull's bottom edge, with radius 0.6 * halfH; it
    // fades to alpha 0 at the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(ex, bottom, 0, ex, bottom, s.halfH * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.6, 0.2, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.4, 0.1, 0);
    FillDisc(cr, g, ex, bottom, s.halfH * 0.6);
  }
  // Energy glow along the striking edge.
  Glow(*c, [&](cairo_t* t) {
    // The glowing line runs between the pod centres, inset by halfH from each end.
    cairo_move_to(t, x0 + s.halfH, top + 1);
    cairo_line_to(t, x1 - s.halfH, top + 1);
    cairo_set_line_width(t, 3);
    cairo_stroke(t);
  }, mode == 2 ? Rgb255(120, 255, 80) : accent, 10, 1.3);
  // The hull: brushed metal.
  HullPath(cr, x0, top, x1, bottom);
  // FillPreserve keeps the hull path so that the clip below can use it.
  FillLinear(cr, 0, top, 0, bottom,
             {{0, {0.88, 0.92, 0.97}}, {0.35, {0.55, 0.60, 0.70}}, {0.55, {0.30, 0.34, 0.44}}, {1, {0.10, 0.12, 0.18}}},
             Cover::FillPreserve);
  // The save pairs with the restore after the pods, so the stripe, the seams and the pods are
  // confined to the hull outline and the clip is then lifted.
  cairo_save(cr);
  cairo_clip(cr);
  // Panel seams and the coloured stripe along the side.
  const double stripeY = top + (bottom - top) * 0.58;
  // The stripe is 4 px tall, centred 58% of the way down the hull; the running lights below reuse
  // stripeY.
  cairo_rectangle(cr, x0, stripeY - 2, x1 - x0, 4);
  SetColour(cr, WithAlpha(accent, 0.9));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  // The seams sit at 28% of the hull width either side of the middle. Both are added to one path
  // and stroked together after the loop.
  for (double sx : {mid - (x1 - x0) * 0.28, mid + (x1 - x0) * 0.28}) {
    cairo_move_to(cr, sx, top);
    cairo_line_to(cr, sx, bottom);
  }
  cairo_stroke(cr);
  // End pods, darker.
  for (int side = 0; side < 2; ++side) {
    // The left pod starts at x0 and the right pod ends at x1; each is 1.6 * halfH wide.
    const double ex = side == 0 ? x0 : x1 - s.halfH * 1.6;
    cairo_rectangle(cr, ex, top, s.halfH * 1.6, bottom - top);
    cairo_set_source_rgba(cr, 0.05, 0.06, 0.1, 0.35);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Running lights in the pods and the cockpit window in the middle.
  for (double lx : {x0 + s.halfH * 0.75, x1 - s.halfH * 0.75}) {
    // The halo is traced with a 2.5 px disc, and a solid 2 px light is drawn on top of it.
    Glow(*c, [&](cairo_t* t) {
      cairo_arc(t, lx, stripeY, 2.5, 0, 2 * M_PI);
      cairo_fill(t);
    }, accent, 8, 1.2);
    cairo_arc(cr, lx, stripeY, 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 0.95);
    cairo_fill(cr);
  }
  // The window is 18% of the picture width, capped at 34 px: w 150 gives 27, while w 250 would
  // give 45 and is capped to 34. A radius of winH/2 makes its ends semicircular.
  const double winW = std::min(34.0, s.w * 0.18), winH = (bottom - top) * 0.42;
  RoundedRect(cr, mid - winW / 2, top + (bottom - top) * 0.14, winW, winH, winH / 2);
  // FillPreserve keeps the window path so that the stroke below outlines the same shape.
  FillLinear(cr, 0, top, 0, top + winH * 1.5, {{0, {0.55, 0.9, 1.0}}, {1, {0.02, 0.15, 0.3}}}, Cover::FillPreserve);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The bright striking edge.
  cairo_move_to(cr, x0 + (bottom - top) * 0.55, top + 0.8);
  // The 0.55 * height inset equals where HullPath's flat top begins, so the bright line stays on
  // the flat part.
  cairo_line_to(cr, x1 - (bottom - top) * 0.55, top + 0.8);
  SetColour(cr, Lighter(mode == 2 ? Rgb255(120, 255, 80) : accent, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The outline path is inset by half a pixel so that the 1 px stroke lies inside the hull edge.
  HullPath(cr, x0 + 0.5, top + 0.5, x1 - 0.5, bottom - 0.5);
  cairo_set_source_rgba(cr, 0.02, 0.03, 0.06, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (mode == 2) {
    // Sticky: green goo over the top with drips down the sides.
    Rng rng(static_cast<uint64_t>(size) * 3 + 1);
    // The seed above depends only on size, so each size's goo comes out identical on every draw.
    cairo_new_path(cr);
    // The goo spans the hull minus 0.3 hull heights at each end.
    const double gx0 = x0 + (bottom - top) * 0.3, gx1 = x1 - (bottom - top) * 0.3;
    cairo_move_to(cr, gx0, top + 3);
    cairo_curve_to(cr, gx0, top - 3, gx0 + 6, top - 4, gx0 + 10, top - 3);
    cairo_line_to(cr, gx1 - 10, top - 3);
    cairo_curve_to(cr, gx1 - 6, top - 4, gx1, top - 3, gx1, top + 3);
    // The lower edge is built right to left from gx1 in steps of 8-16 px, each step adding a pair
    // of curves that dip by drip. With a 45% chance a drip is long, up to 70% of the hull height;
    // otherwise it is 1-3 px. The loop stops once px is no more than gx0+8.
    double px = gx1;
    while (px > gx0 + 8) {
      const double step = rng.Range(8, 16);
      const double drip = rng.Uniform() < 0.45 ? rng.Range(5, (bottom - top) * 0.7) : rng.Range(1, 3);
      const double mx = px - step / 2;
      cairo_curve_to(cr, px - 1, top + 4, mx + 3, top + 3 + drip, mx, top + 4 + drip);
      cairo_curve_to(cr, mx - 3, top + 3 + drip, px - step + 1, top + 4, px - step, top + 4);
      px -= step;
    }
    // Whatever width the drip loop left over is closed with a straight edge back to gx0.
    cairo_line_to(cr, gx0, top + 3);
    cairo_close_path(cr);
    FillLinear(cr, 0, top - 4, 0, bottom,
               {{0, {0.75, 1, 0.55, 0.95}}, {0.4, {0.30, 0.85, 0.15, 0.92}}, {1, {0.10, 0.45, 0.05, 0.9}}},
               Cover::FillPreserve);
    cairo_set_source_rgba(cr, 0.05, 0.3, 0.02, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Bubbles and a wet highlight.
    for (int b = 0; b < static_cast<int>(s.w / 18); ++b) {
      // The bubble count is s.w / 18 in integer division, so a 150 px bat gets 8 bubbles; they are
      // scattered along the goo's top, 6 px inside each end.
      const double bx = gx0 + 6 + rng.Uniform() * (gx1 - gx0 - 12), by = top + rng.Range(-1, 3);
      cairo_arc(cr, bx, by, rng.Range(1, 2.2), 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.9, 1, 0.8, 0.8);
      cairo_set_line_width(cr, 0.7);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, gx0 + 8, top - 1.5);
    cairo_line_to(cr, gx1 - 8, top - 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return c;
}

// Draws the barrels that sit over DrawBat's mode-3 pylons, at the same sideOffset from this
// picture's own centre, with a centre barrel for size 4.
CanvasPtr DrawGunOverlay(int size) {
  const BatSize s = BatPixels(size);
  auto c = NewCanvas(s.gunW, s.gunH);
  cairo_t* cr = c->Cr();
  const double mid = s.gunW / 2.0;
  std::vector<double> xs = {mid - s.sideOffset, mid + s.sideOffset};
  if (size == 4) xs.push_back(mid);
  const double bw = size == 2 ? 6 : 9;
  for (double bx : xs) {
    // Mount block at the bottom, the barrel, the muzzle ring.
    const double mountH = s.gunH * 0.32;
    // The mount block takes the bottom 32% of the overlay and is 1.7 barrel widths wide.
    RoundedRect(cr, bx - bw * 0.85, s.gunH - mountH, bw * 1.7, mountH, 2);
    FillLinear(cr, 0, s.gunH - mountH, 0, s.gunH,
               {{0, {0.70, 0.72, 0.78}}, {1, {0.20, 0.22, 0.28}}}, Cover::FillPreserve);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The barrel runs from y 3 to gunH - mountH + 1, overlapping the mount by 1 px so that no gap
    // shows.
    cairo_rectangle(cr, bx - bw / 2, 3, bw, s.gunH - mountH - 2);
    FillLinear(cr, bx - bw / 2, 0, bx + bw / 2, 0,
               {{0, {0.18, 0.20, 0.24}}, {0.35, {0.85, 0.88, 0.93}}, {0.6, {0.45, 0.48, 0.55}}, {1, {0.15, 0.16, 0.2}}});
    // Cooling rings.
    for (double ry = 8; ry < s.gunH - mountH - 2; ry += 5) {
      // Rings are drawn every 5 px from y 8, for as long as they stay 2 px above the mount.
      cairo_rectangle(cr, bx - bw / 2, ry, bw, 1.2);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_fill(cr);
    }
    // A soft amber glow at the muzzle, covered by a slightly wider solid cap drawn next.
    Glow(*c, [&](cairo_t* t) {
      cairo_rectangle(t, bx - bw * 0.6, 1, bw * 1.2, 3);
      cairo_fill(t);
    }, pal::Amber, 6, 1.2);
    cairo_rectangle(cr, bx - bw * 0.62, 1, bw * 1.24, 3.5);
    cairo_set_source_rgb(cr, 1, 0.72, 0.25);
    cairo_fill(cr);
  }
  return c;
}

CanvasPtr DrawMissile(int variant) {  // 18 x 49, nose up
  auto c = NewCanvas(18, 49);
  cairo_t* cr = c->Cr();
  // Flame first, under the body.
  const double flameLen = variant == 0 ? 14 : 11;
  // Variant 0 has a 14 px flame and any other variant 11 px. The flame hangs from the body base at
  // y 36 and is drawn first so that the body covers its root.
  Glow(*c, [&](cairo_t* t) {
    cairo_move_to(t, 5, 36);
    cairo_curve_to(t, 5, 40, 9, 36 + flameLen, 9, 36 + flameLen);
    cairo_curve_to(t, 9, 36 + flameLen, 13, 40, 13, 36);
    cairo_fill(t);
  }, pal::Amber, 6, 1.5);
  cairo_move_to(cr, 5.5, 36);
  cairo_curve_to(cr, 5.5, 41, 9, 36 + flameLen, 9, 36 + flameLen);
  cairo_curve_to(cr, 9, 36 + flameLen, 12.5, 41, 12.5, 36);
  cairo_close_path(cr);
  // The vertical gradient goes from white at the base to alpha 0 at the tip.
  FillLinear(cr, 0, 36, 0, 36 + flameLen, {{0, {1, 1, 0.9, 1}}, {0.4, {1, 0.75, 0.2, 0.95}}, {1, {1, 0.3, 0.05, 0}}});
  // Fins.
  cairo_move_to(cr, 5, 26);
  // Both fins are built into one path and filled by a single call.
  cairo_line_to(cr, 1, 35);
  cairo_line_to(cr, 5, 35);
  cairo_close_path(cr);
  cairo_move_to(cr, 13, 26);
  cairo_line_to(cr, 17, 35);
  cairo_line_to(cr, 13, 35);
  cairo_close_path(cr);
  SetColour(cr, Rgb255(200, 40, 30));
  cairo_fill(cr);
  // Body and nose.
  cairo_move_to(cr, 5, 36);
  // The body spans x 5-13 around the centre line x 9, with the nose tip at y 2.
  cairo_line_to(cr, 5, 13);
  cairo_curve_to(cr, 5, 7, 9, 2, 9, 2);
  cairo_curve_to(cr, 9, 2, 13, 7, 13, 13);
  cairo_line_to(cr, 13, 36);
  cairo_close_path(cr);
  FillLinear(cr, 5, 0, 13, 0,
             {{0, {0.35, 0.38, 0.45}}, {0.35, {0.97, 0.98, 1.0}}, {1, {0.40, 0.42, 0.50}}}, Cover::FillPreserve);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  // Red nose cap and band.
  cairo_save(cr);
  // Clipping to the nose outline means the 11 px tall rectangle paints red only over the nose; the
  // restore drops the clip before the band.
  cairo_move_to(cr, 5, 13);
  cairo_curve_to(cr, 5, 7, 9, 2, 9, 2);
  cairo_curve_to(cr, 9, 2, 13, 7, 13, 13);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 18, 11);
  SetColour(cr, Rgb255(230, 60, 40));
  cairo_fill(cr);
  cairo_restore(cr);
  // The band sits at y 24-26, just above where the fins start at y 26.
  cairo_rectangle(cr, 5, 24, 8, 2);
  SetColour(cr, Rgb255(230, 60, 40));
  cairo_fill(cr);
  return c;
}

// The same seed always gives the same shard.
CanvasPtr DrawBatShard(int w, int h, int seed) {
  auto c = NewCanvas(w, h);
  cairo_t* cr = c->Cr();
  Rng rng(static_cast<uint64_t>(seed));
  const int n = 6;
  double px[n], py[n];
  for (int k = 0; k < n; ++k) {
    // Six vertices at roughly 60-degree steps, jittered by up to 0.35 rad, at 65-100% of the half
    // size less a 1.5 px margin, so every vertex stays inside the picture.
    const double a = k * 2 * M_PI / n + rng.Range(-0.35, 0.35);
    const double r = rng.Range(0.65, 1.0);
    px[k] = w / 2.0 + std::cos(a) * (w / 2.0 - 1.5) * r;
    py[k] = h / 2.0 + std::sin(a) * (h / 2.0 - 1.5) * r;
  }
  cairo_new_path(cr);
  for (int k = 0; k < n; ++k) cairo_line_to(cr, px[k], py[k]);
  cairo_close_path(cr);
  FillLinear(cr, 0, 0, w, h,
             {{0, {0.9, 0.93, 0.98}}, {0.5, {0.45, 0.5, 0.6}}, {1, {0.12, 0.14, 0.2}}}, Cover::FillPreserve);
  cairo_save(cr);
  // clip_preserve limits the stripe and the scorch to the shard's polygon.
  cairo_clip_preserve(cr);
  // A piece of the cyan stripe and a scorched edge.
  cairo_rectangle(cr, 0, h * rng.Range(0.35, 0.6), w, 3);
  SetColour(cr, WithAlpha(pal::Cyan, 0.9));
  cairo_fill(cr);
  // The scorch is centred on vertex 0 and fades from dark brown to transparent over 0.7 * w.
  cairo_pattern_t* burn = cairo_pattern_create_radial(px[0], py[0], 0, px[0], py[0], w * 0.7);
  cairo_pattern_add_color_stop_rgba(burn, 0, 0.1, 0.05, 0.0, 0.8);
  cairo_pattern_add_color_stop_rgba(burn, 1, 0.1, 0.05, 0.0, 0.0);
  cairo_set_source(cr, burn);
  cairo_paint(cr);
  cairo_pattern_destroy(burn);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 0.6, 0.2, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

// ---- Drone --------------------------------------------------------------------------------------------------
CanvasPtr DrawDrone() {  // 129 x 33; its remaining seconds are printed 10 px below its centre
  auto c = NewCanvas(129, 33);
  cairo_t* cr = c->Cr();
  // The thruster glows are at x 10 and 119, under the hull ends, on y 22.
  for (double ex : {10.0, 119.0}) {
    cairo_pattern_t* g = cairo_pattern_create_radial(ex, 22, 0, ex, 22, 9);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.0, 0.6, 1, 0);
    FillDisc(cr, g, ex, 22, 9);
  }
  Glow(*c, [&](cairo_t* t) {
    cairo_move_to(t, 14, 9);
    cairo_line_to(t, 115, 9);
    cairo_set_line_width(t, 3);
    cairo_stroke(t);
  }, pal::Cyan, 8, 1.3);
  // The hull spans x 4-125 and y 8-24, so HullPath's roundings come from a height of 16.
  HullPath(cr, 4, 8, 125, 24);
  FillLinear(cr, 0, 8, 0, 24,
             {{0, {0.80, 0.90, 0.98}}, {0.45, {0.35, 0.50, 0.65}}, {1, {0.08, 0.12, 0.20}}}, Cover::FillPreserve);
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.08, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The bright edge runs along the flat top, 8 px in from the hull ends at each side.
  cairo_move_to(cr, 12, 8.8);
  cairo_line_to(cr, 117, 8.8);
  SetColour(cr, Lighter(pal::Cyan, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The read-out window under the number, and blinking beacons.
  RoundedRect(cr, 48, 13, 33, 18, 4);
  // The read-out window spans x 48-81, which centres it on the picture's middle at 64.5.
  SetColour(cr, Rgb255(10, 4, 8, 0.92));
  cairo_fill_preserve(cr);
  SetColour(cr, Rgb255(255, 80, 70, 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The beacons sit at x 24 and 105, symmetric about the middle, each a glow under a solid 1.8 px
  // dot.
  for (double bx : {24.0, 105.0}) {
    Glow(*c, [&](cairo_t* t) {
      cairo_arc(t, bx, 16, 2.5, 0, 2 * M_PI);
      cairo_fill(t);
    }, pal::Cyan, 6, 1.4);
    cairo_arc(cr, bx, 16, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.9, 1, 1);
    cairo_fill(cr);
  }
  return c;
}

}  // namespace forge::pics
