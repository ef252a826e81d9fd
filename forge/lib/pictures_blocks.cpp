// Blocks, their debris, and the blasts.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Blocks -------------------------------------------------------------------------------------------------
// Three families, each seen at three strengths: 7 -> 4 -> 1, 8 -> 5 -> 2, 9 -> 6 -> 3; type 10 is bare metal.
struct Family {
  // The family's base colour; every strength's body shade, emblem and rim derive from it.
  Rgba hue;
  int emblem;  // 0 diamond, 1 bars, 2 ring
};
// Indexed by FamilyOf, so family 0 covers types 1, 4 and 7, family 1 types 2, 5 and 8, and family
// 2 types 3, 6 and 9.
constexpr Family kFamilies[3] = {{Rgb255(190, 80, 235), 0}, {Rgb255(40, 125, 255), 1}, {Rgb255(30, 215, 160), 2}};

// For example, type 8 gives (8-1) % 3 = 1 and StrengthOf gives 7 / 3 + 1 = 3. Type 10 would map to
// family 0 with strength 4, so DrawBlock handles it before calling these.
int FamilyOf(int type) { return (type - 1) % 3; }
int StrengthOf(int type) { return (type - 1) / 3 + 1; }  // 1, 2 or 3 hits left

// Deterministic for a given seed. Each crack is three segments whose angle drifts by up to 0.8 rad
// per step, and all the cracks share one path. That path is stroked twice, first wide and faint
// white and then thin and dark, so every crack has a light edge beside it. The save and restore
// keep the round caps and joins from leaking out.
void Cracks(cairo_t* cr, int seed, int count, double x, double y, double w, double h) {
  Rng rng(static_cast<uint64_t>(seed));
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int k = 0; k < count; ++k) {
    // Even-numbered cracks start half a pixel below the box top, like splits from the edge; odd
    // ones start somewhere inside.
    double px = x + rng.Range(0.2, 0.8) * w, py = y + (k % 2 == 0 ? 0.5 : rng.Range(0.2, 0.8) * h);
    double a = rng.Range(0, 2 * M_PI);
    cairo_move_to(cr, px, py);
    for (int s = 0; s < 3; ++s) {
      a += rng.Range(-0.8, 0.8);
      px += std::cos(a) * rng.Range(2.5, 5);
      py += std::sin(a) * rng.Range(2, 4);
      cairo_line_to(cr, px, py);
    }
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.02, 0.02, 0.06, 0.9);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// s scales the emblem. The diamond is 2.4s wide and 2s tall; the bars are three 3s-wide rounded
// bars spaced 0.75s apart; the ring has radius s and width 0.5s, with a 0.3s dot. Any emblem value
// other than 0 or 1 draws the ring.
void Emblem(cairo_t* cr, int emblem, double cx, double cy, double s, Rgba fill) {
  cairo_save(cr);
  SetColour(cr, fill);
  if (emblem == 0) {
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s * 1.2, cy);
    cairo_line_to(cr, cx, cy + s);
    cairo_line_to(cr, cx - s * 1.2, cy);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (emblem == 1) {
    for (int k = -1; k <= 1; ++k) {
      RoundedRect(cr, cx - s * 1.5, cy + k * s * 0.75 - s * 0.22, s * 3, s * 0.44, s * 0.2);
    }
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, cy, s, 0, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// brightness scales the top highlight and, as it drops, darkens the middle: brightness 1 gives
// Darker(hue, 0.15) and 0.85 gives 0.1875. The gloss alpha is 0.55 * brightness.
void GlossyBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgba hue, double brightness) {
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgba top = Lighter(hue, 0.35 * brightness), mid = Darker(hue, 0.15 + 0.25 * (1 - brightness)),
             bottom = Darker(hue, 0.55);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Gloss on the upper half and a rim.
  RoundedRect(cr, x + 1.5, y + 1, w - 3, h * 0.45, std::max(1.0, r - 1));
  FillLinear(cr, 0, y, 0, y + h * 0.45, {{0, {1, 1, 1, 0.55 * brightness}}, {1, {1, 1, 1, 0.05}}});
  // The rim is inset half a pixel so that the 1 px stroke stays inside the body.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  SetColour(cr, Darker(hue, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

// The highlight centre is offset up and left by 0.4r, so the rivet reads as lit from the top-left.
void Rivet(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.62, 0.66, 0.72);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.20, 0.22, 0.26);
  FillDisc(cr, g, x, y, r);
}

// Every block is 40 x 30. Type 10 returns early; any other type takes its family colour and
// emblem, and its look by strength.
CanvasPtr DrawBlock(int type) {
  auto c = NewCanvas(40, 30);
  cairo_t* cr = c->Cr();
  if (type == 10) {
    // Bare riveted steel with hazard chevrons: nothing but an armoured ball or a missile breaks it.
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3);
    FillLinear(cr, 0, 0, 40, 30,
               {{0, {0.86, 0.88, 0.92}}, {0.45, {0.52, 0.55, 0.60}}, {0.55, {0.66, 0.69, 0.74}},
                {1, {0.28, 0.30, 0.34}}});
    // Brushed lines.
    cairo_set_line_width(cr, 0.6);
    for (int k = 0; k < 14; ++k) {
      cairo_move_to(cr, 2, 2.5 + k * 1.9);
      cairo_line_to(cr, 38, 2.5 + k * 1.9 + ((k * 7) % 3 - 1) * 0.4);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_stroke(cr);
    // A dark inset plate with amber chevrons.
    RoundedRect(cr, 7, 9, 26, 12, 2);
    SetColour(cr, Rgb255(30, 32, 38));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    SetColour(cr, Rgb255(255, 150, 20));
    // Each chevron is a slanted parallelogram stepping 6 px. Starting at k = -2 lets the slant
    // cover the plate's left edge, and the clip trims the overflow.
    for (int k = -2; k < 8; ++k) {
      cairo_move_to(cr, 7 + k * 6, 21);
      cairo_line_to(cr, 7 + k * 6 + 3, 21);
      cairo_line_to(cr, 7 + k * 6 + 15, 9);
      cairo_line_to(cr, 7 + k * 6 + 12, 9);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRect(cr, 7.5, 9.5, 25, 11, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // One rivet near each of the four corners.
    for (double rx : {3.8, 36.2})
      for (double ry : {4.0, 26.0}) Rivet(cr, rx, ry, 2.1);
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, 1.5, 1.5, 37, 27, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    return c;
  }
  // Only types 1-9 reach here, giving kFamilies indices 0-2 and strengths 1-3.
  const Family& f = kFamilies[FamilyOf(type)];
  const int strength = StrengthOf(type);
  if (strength == 3) {
    // Armoured: a steel frame with rivets around a bright core.
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3.5);
    // The steel frame fills the whole tile, and the glossy core sits 5 px inside it.
    FillLinear(cr, 0, 0, 0, 30, {{0, {0.80, 0.83, 0.88}}, {1, {0.30, 0.32, 0.38}}});
    GlossyBody(cr, 5, 5, 30, 20, 3, Lighter(f.hue, 0.1), 1.0);
    Emblem(cr, f.emblem, 20, 15, 4.2, {1, 1, 1, 0.9});
    for (double rx : {2.8, 37.2})
      for (double ry : {3.0, 27.0}) Rivet(cr, rx, ry, 1.7);
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3.5);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else if (strength == 2) {
    // The frame is gone; a bevelled plate remains, with a first crack.
    GlossyBody(cr, 0.5, 0.5, 39, 29, 4, f.hue, 0.9);
    RoundedRect(cr, 6, 6, 28, 18, 2.5);
    SetColour(cr, WithAlpha(Darker(f.hue, 0.45), 0.55));
    cairo_fill(cr);
    RoundedRect(cr, 6.5, 6.5, 27, 17, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Emblem(cr, f.emblem, 20, 15, 3.6, WithAlpha(Lighter(f.hue, 0.6), 0.95));
    // The seed type * 31 gives each type its own two cracks, kept inside a 2 px inset.
    Cracks(cr, type * 31, 2, 2, 2, 36, 26);
  } else {
    // Last hit: the bare glossy core with a chipped corner.
    GlossyBody(cr, 0.5, 0.5, 39, 29, 4, f.hue, 0.85);
    Emblem(cr, f.emblem, 20, 15, 3.4, WithAlpha(Lighter(f.hue, 0.55), 0.8));
    cairo_save(cr);
    // The chip is a zigzag line near the top-right corner.
    cairo_move_to(cr, 33, 1);
    cairo_line_to(cr, 35.5, 5.5);
    cairo_line_to(cr, 33.5, 8);
    cairo_line_to(cr, 36, 11);
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.06, 0.7);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return c;
}

// Debris: a faceted chip in the block's colour; moving blocks stretch these to 40 x 30 too.
CanvasPtr DrawBlockShard(int type) {
  // The shard is 16 x 15. Type 10 gets a fixed grey; others take their family hue. The seed type *
  // 13 + 5 makes each type's chip identical on every draw.
  auto c = NewCanvas(16, 15);
  cairo_t* cr = c->Cr();
  const Rgba hue = type == 10 ? Rgb255(170, 175, 185) : kFamilies[FamilyOf(type)].hue;
  Rng rng(static_cast<uint64_t>(type) * 13 + 5);
  double px[6], py[6];
  // Six vertices around (8, 7.5), at 60-degree steps jittered by up to 0.3 rad, at 78-100% of the
  // radii 7.3 and 6.8.
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3 + rng.Range(-0.3, 0.3);
    const double r = rng.Range(0.78, 1.0);
    px[k] = 8 + std::cos(a) * 7.3 * r;
    py[k] = 7.5 + std::sin(a) * 6.8 * r;
  }
  for (int k = 0; k < 6; ++k) {
    // Each facet is a triangle to the centre, lit from the top-left.
    const int n = (k + 1) % 6;
    const double mx = (px[k] + px[n]) / 2 - 8, my = (py[k] + py[n]) / 2 - 7.5;
    // light is 0.5 + 0.5 times the dot product of the edge midpoint's unit direction with (-0.6,
    // -0.8), so a facet facing up-left gets 1 and one facing down-right gets 0. A midpoint
    // straight up at (0, -1) gives 0.9. The 1e-9 keeps the division defined.
    const double light = 0.5 + 0.5 * (-(mx * 0.6 + my * 0.8) / std::sqrt(mx * mx + my * my + 1e-9));
    // All facets meet at (7.2, 6.8), slightly up-left of the centre, so the ridge leans towards
    // the light.
    cairo_move_to(cr, 7.2, 6.8);
    cairo_line_to(cr, px[k], py[k]);
    cairo_line_to(cr, px[n], py[n]);
    cairo_close_path(cr);
    // Facets blend from the dark shade at light 0 to the light shade at light 1.
    SetColour(cr, Mix(Darker(hue, 0.55), Lighter(hue, 0.45), light));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
  }
  // A separate outline over the six outer edges.
  cairo_new_path(cr);
  for (int k = 0; k < 6; ++k) cairo_line_to(cr, px[k], py[k]);
  cairo_close_path(cr);
  SetColour(cr, Darker(hue, 0.75));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  return c;
}

// ---- Blasts -------------------------------------------------------------------------------------------------
CanvasPtr DrawBlast(int k) {  // 64 x 64, frame k of 16
  // Frame k maps to t = k/15, from 0 to 1 over frames 0-15. The fireball radius goes from 6 at k 0
  // to 30 at k 15; at k 4, t is 0.267 and r is about 18.4.
  auto c = NewCanvas(64, 64);
  cairo_t* cr = c->Cr();
  const double t = k / 15.0;
  const double cx = 32, cy = 32;
  // Fireball: grows fast, cools from white through orange to dark red, then fades.
  const double r = 6 + 24 * std::sqrt(t);
  // heat drives the core from white to red and its alpha to 0, so the last frame has no bright
  // core.
  const double heat = 1 - t;
  // fade stays at 1 until t 0.6, then falls linearly to 0 at t 1.
  const double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85 * heat, fade * heat);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.55 + 0.4 * heat, 0.1, fade * (0.4 + 0.6 * heat));
  cairo_pattern_add_color_stop_rgba(g, 0.75, 0.85, 0.22, 0.05, fade * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 0.08, 0.05, 0);
  FillDisc(cr, g, cx, cy, r);
  // Smoke puffs around the rim in the later frames.
  Rng rng(77);
  // The fixed seed 77 gives the puffs the same angles in every frame, so they grow and fade in
  // place without jumping.
  for (int p = 0; p < 9; ++p) {
    const double a = rng.Range(0, 2 * M_PI), d = rng.Range(0.5, 0.9) * r, pr = rng.Range(4, 8) * (0.5 + t);
    // Puff alpha is 0 before t 0.2, rises through Smoothstep up to t 0.6, and then follows fade.
    const double sa = Smoothstep(0.2, 0.6, t) * fade * 0.45;
    cairo_pattern_t* s = cairo_pattern_create_radial(cx + std::cos(a) * d, cy + std::sin(a) * d, 0,
                                                     cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
    cairo_pattern_add_color_stop_rgba(s, 0, 0.35, 0.3, 0.3, sa);
    cairo_pattern_add_color_stop_rgba(s, 1, 0.2, 0.18, 0.2, 0);
    FillDisc(cr, s, cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
  }
  // The shock ring and flying sparks.
  const double ring = 4 + 27 * t;
  // The shock ring grows from 4 to 31 px, so at width 0.5 it still fits inside the 64 px picture.
  cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.7 * (1 - t));
  cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
  cairo_stroke(cr);
  for (int s = 0; s < 10; ++s) {
    // Ten sparks evenly spaced, turned by 0.3 rad; they start at 0.8 of the ring radius and shrink
    // from 6 px to 1 px long.
    const double a = s * 2 * M_PI / 10 + 0.3;
    const double d0 = ring * 0.8, d1 = ring * 0.8 + 5 * (1 - t) + 1;
    cairo_move_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
    cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
  }
  cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9 * (1 - t));
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  return c;
}

}  // namespace forge::pics
