// The pieces of play: blocks and their debris, blasts, the asteroid, the bat with its guns, missiles and
// shards, the enemies, the bonus capsules, the balls and the drone.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_set.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Blocks -------------------------------------------------------------------------------------------------
// Three families, each seen at three strengths: 7 -> 4 -> 1, 8 -> 5 -> 2, 9 -> 6 -> 3; type 10 is bare metal.
struct Family {
  Rgba hue;
  int emblem;  // 0 diamond, 1 bars, 2 ring
};
constexpr Family kFamilies[3] = {{Rgb255(190, 80, 235), 0}, {Rgb255(40, 125, 255), 1}, {Rgb255(30, 215, 160), 2}};

int FamilyOf(int type) { return (type - 1) % 3; }
int StrengthOf(int type) { return (type - 1) / 3 + 1; }  // 1, 2 or 3 hits left

void Cracks(cairo_t* cr, int seed, int count, double x, double y, double w, double h) {
  Rng rng(static_cast<uint64_t>(seed));
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int k = 0; k < count; ++k) {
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
  cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + h * 0.45);
  cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0.55 * brightness);
  cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  SetColour(cr, Darker(hue, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.62, 0.66, 0.72);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.20, 0.22, 0.26);
  FillDisc(cr, g, x, y, r);
}

CanvasPtr Block(int type) {
  auto c = NewCanvas(40, 30);
  cairo_t* cr = c->Cr();
  if (type == 10) {
    // Bare riveted steel with hazard chevrons: nothing but an armoured ball or a missile breaks it.
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 40, 30);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.88, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.52, 0.55, 0.60);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.66, 0.69, 0.74);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.28, 0.30, 0.34);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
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
  const Family& f = kFamilies[FamilyOf(type)];
  const int strength = StrengthOf(type);
  if (strength == 3) {
    // Armoured: a steel frame with rivets around a bright core.
    RoundedRect(cr, 0.5, 0.5, 39, 29, 3.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 30);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.80, 0.83, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.30, 0.32, 0.38);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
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
    Cracks(cr, type * 31, 2, 2, 2, 36, 26);
  } else {
    // Last hit: the bare glossy core with a chipped corner.
    GlossyBody(cr, 0.5, 0.5, 39, 29, 4, f.hue, 0.85);
    Emblem(cr, f.emblem, 20, 15, 3.4, WithAlpha(Lighter(f.hue, 0.55), 0.8));
    cairo_save(cr);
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
CanvasPtr Shard(int type) {
  auto c = NewCanvas(16, 15);
  cairo_t* cr = c->Cr();
  const Rgba hue = type == 10 ? Rgb255(170, 175, 185) : kFamilies[FamilyOf(type)].hue;
  Rng rng(static_cast<uint64_t>(type) * 13 + 5);
  double px[6], py[6];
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
    const double light = 0.5 + 0.5 * (-(mx * 0.6 + my * 0.8) / std::sqrt(mx * mx + my * my + 1e-9));
    cairo_move_to(cr, 7.2, 6.8);
    cairo_line_to(cr, px[k], py[k]);
    cairo_line_to(cr, px[n], py[n]);
    cairo_close_path(cr);
    SetColour(cr, Mix(Darker(hue, 0.55), Lighter(hue, 0.45), light));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  for (int k = 0; k < 6; ++k) cairo_line_to(cr, px[k], py[k]);
  cairo_close_path(cr);
  SetColour(cr, Darker(hue, 0.75));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  return c;
}

// ---- Blasts -------------------------------------------------------------------------------------------------
CanvasPtr Blast(int k) {  // 64 x 64, frame k of 16
  auto c = NewCanvas(64, 64);
  cairo_t* cr = c->Cr();
  const double t = k / 15.0;
  const double cx = 32, cy = 32;
  // Fireball: grows fast, cools from white through orange to dark red, then fades.
  const double r = 6 + 24 * std::sqrt(t);
  const double heat = 1 - t;
  const double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85 * heat, fade * heat);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.55 + 0.4 * heat, 0.1, fade * (0.4 + 0.6 * heat));
  cairo_pattern_add_color_stop_rgba(g, 0.75, 0.85, 0.22, 0.05, fade * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 0.08, 0.05, 0);
  FillDisc(cr, g, cx, cy, r);
  // Smoke puffs around the rim in the later frames.
  Rng rng(77);
  for (int p = 0; p < 9; ++p) {
    const double a = rng.Range(0, 2 * M_PI), d = rng.Range(0.5, 0.9) * r, pr = rng.Range(4, 8) * (0.5 + t);
    const double sa = Smoothstep(0.2, 0.6, t) * fade * 0.45;
    cairo_pattern_t* s = cairo_pattern_create_radial(cx + std::cos(a) * d, cy + std::sin(a) * d, 0,
                                                     cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
    cairo_pattern_add_color_stop_rgba(s, 0, 0.35, 0.3, 0.3, sa);
    cairo_pattern_add_color_stop_rgba(s, 1, 0.2, 0.18, 0.2, 0);
    FillDisc(cr, s, cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
  }
  // The shock ring and flying sparks.
  const double ring = 4 + 27 * t;
  cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.7 * (1 - t));
  cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
  cairo_stroke(cr);
  for (int s = 0; s < 10; ++s) {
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

// ---- Asteroid -----------------------------------------------------------------------------------------------
// A lumpy rock turning about its centre; the sun stays put at the top-left while the surface turns.
CanvasPtr Asteroid(int frame) {
  auto c = NewCanvas(54, 53);
  const double turn = frame * 2 * M_PI / 12;
  const double cx = 27, cy = 26.5, R = 22.5;
  auto radius = [&](double a) {  // outline in the rock's own frame
    return R * (0.80 + 0.20 * Fbm(std::cos(a) * 1.3 + 3, std::sin(a) * 1.3 + 3, 91, 4));
  };
  c->Generate([&](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double a = std::atan2(dy, dx) - turn;  // the rock's own angle of this pixel
    const double rr = radius(a);
    if (d > rr + 1) return Rgba{0, 0, 0, 0};
    const double edge = Clamp01(rr - d + 0.5);
    const double u = d / rr;
    // A bumpy sphere: height from the distance to the outline; the normal leans outwards at the edge.
    const double nz = std::sqrt(std::max(0.0, 1 - u * u * 0.92));
    const double la = std::atan2(dy, dx);
    const double nx = std::cos(la) * u, ny = std::sin(la) * u;
    const double rx = std::cos(a) * u * 2.0, ry = std::sin(a) * u * 2.0;  // surface coordinates that turn
    const double rough = Fbm(rx + 7, ry + 7, 17, 4);
    double craters = 0;
    for (int k = 0; k < 2; ++k) {
      const double cn = ValueNoise(rx * (1.3 + 0.8 * k) + 11 * k, ry * (1.3 + 0.8 * k) + 5, 23 + k);
      craters += -Smoothstep(0.74, 0.84, cn) * 0.35 + Smoothstep(0.66, 0.74, cn) * Smoothstep(0.84, 0.74, cn) * 0.18;
    }
    const double lit = std::max(0.0, -nx * 0.62 - ny * 0.55 + nz * 0.56);
    const double tone = Clamp01(0.25 + rough * 0.55 + craters);
    Rgba col = Mix(Rgb255(62, 52, 48), Rgb255(176, 158, 138), tone);
    const double shade = 0.12 + 0.95 * lit;
    col.r *= shade;
    col.g *= shade * 0.98;
    col.b *= shade * 0.96;
    // A faint blue rim from the glow of space on the shadow side.
    const double rim = std::pow(u, 6) * 0.35;
    col = Mix(col, Rgb255(80, 120, 170), rim * (1 - lit));
    col.a = edge;
    return col;
  });
  return c;
}

// ---- Bat ----------------------------------------------------------------------------------------------------
// The bat's sizes in the picture's pixels, from the game's size table at 25 pixels to the field unit.
struct BatSize {
  int w, h;            // body picture
  double halfH;        // collision half height
  int gunW, gunH;      // gun overlay
  double gunLift;      // overlay centre above the collision centre
  double sideOffset;   // missile side offset
};
BatSize BatPixels(int size) {
  const assets::BatSizeRow& row = assets::kBatSizeTable[size - 1];
  constexpr long double kPixelsPerUnit = assets::kPixelsPerFieldUnit;
  return {row.BodyWidth, row.BodyHeight, static_cast<double>(row.HalfHeight * kPixelsPerUnit), row.GunWidth,
          row.GunHeight, static_cast<double>(row.GunAbove * kPixelsPerUnit),
          static_cast<double>(row.MissileOffset * kPixelsPerUnit)};
}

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

CanvasPtr Bat(int size, int mode) {
  const BatSize s = BatPixels(size);
  auto c = NewCanvas(s.w, s.h);
  cairo_t* cr = c->Cr();
  const double centreY = s.h / 2.0 + 10;  // the collision centre lies 10 px below the picture's centre
  const double top = centreY - s.halfH, bottom = centreY + s.halfH;
  const double x0 = 2, x1 = s.w - 2, mid = s.w / 2.0;
  const Rgba accent = mode == 3 ? pal::Amber : pal::Cyan;
  // Gun pylons reach up towards the overlay.
  if (mode == 3) {
    const double pylonTop = centreY - s.gunLift + s.gunH / 2.0 - 2;
    std::vector<double> xs = {mid - s.sideOffset, mid + s.sideOffset};
    if (size == 4) xs.push_back(mid);
    for (double px : xs) {
      const double pw = size == 2 ? 6 : 9;
      cairo_rectangle(cr, px - pw / 2, pylonTop, pw, top - pylonTop + 3);
      cairo_pattern_t* g = cairo_pattern_create_linear(px - pw / 2, 0, px + pw / 2, 0);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.27, 0.32);
      cairo_pattern_add_color_stop_rgb(g, 0.4, 0.75, 0.78, 0.84);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.20, 0.22, 0.26);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  // Thruster glow under the hull ends.
  for (double ex : {x0 + s.halfH, x1 - s.halfH}) {
    cairo_pattern_t* g = cairo_pattern_create_radial(ex, bottom, 0, ex, bottom, s.halfH * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.6, 0.2, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.4, 0.1, 0);
    FillDisc(cr, g, ex, bottom, s.halfH * 0.6);
  }
  // Energy glow along the striking edge.
  Glow(*c, [&](cairo_t* t) {
    cairo_move_to(t, x0 + s.halfH, top + 1);
    cairo_line_to(t, x1 - s.halfH, top + 1);
    cairo_set_line_width(t, 3);
    cairo_stroke(t);
  }, mode == 2 ? Rgb255(120, 255, 80) : accent, 10, 1.3);
  // The hull: brushed metal.
  HullPath(cr, x0, top, x1, bottom);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.88, 0.92, 0.97);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.55, 0.60, 0.70);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.30, 0.34, 0.44);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.12, 0.18);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  // Panel seams and the coloured stripe along the side.
  const double stripeY = top + (bottom - top) * 0.58;
  cairo_rectangle(cr, x0, stripeY - 2, x1 - x0, 4);
  SetColour(cr, WithAlpha(accent, 0.9));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  for (double sx : {mid - (x1 - x0) * 0.28, mid + (x1 - x0) * 0.28}) {
    cairo_move_to(cr, sx, top);
    cairo_line_to(cr, sx, bottom);
  }
  cairo_stroke(cr);
  // End pods, darker.
  for (int side = 0; side < 2; ++side) {
    const double ex = side == 0 ? x0 : x1 - s.halfH * 1.6;
    cairo_rectangle(cr, ex, top, s.halfH * 1.6, bottom - top);
    cairo_set_source_rgba(cr, 0.05, 0.06, 0.1, 0.35);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Running lights in the pods and the cockpit window in the middle.
  for (double lx : {x0 + s.halfH * 0.75, x1 - s.halfH * 0.75}) {
    Glow(*c, [&](cairo_t* t) {
      cairo_arc(t, lx, stripeY, 2.5, 0, 2 * M_PI);
      cairo_fill(t);
    }, accent, 8, 1.2);
    cairo_arc(cr, lx, stripeY, 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 0.95);
    cairo_fill(cr);
  }
  const double winW = std::min(34.0, s.w * 0.18), winH = (bottom - top) * 0.42;
  RoundedRect(cr, mid - winW / 2, top + (bottom - top) * 0.14, winW, winH, winH / 2);
  cairo_pattern_t* wg = cairo_pattern_create_linear(0, top, 0, top + winH * 1.5);
  cairo_pattern_add_color_stop_rgb(wg, 0, 0.55, 0.9, 1.0);
  cairo_pattern_add_color_stop_rgb(wg, 1, 0.02, 0.15, 0.3);
  cairo_set_source(cr, wg);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(wg);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The bright striking edge.
  cairo_move_to(cr, x0 + (bottom - top) * 0.55, top + 0.8);
  cairo_line_to(cr, x1 - (bottom - top) * 0.55, top + 0.8);
  SetColour(cr, Lighter(mode == 2 ? Rgb255(120, 255, 80) : accent, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  HullPath(cr, x0 + 0.5, top + 0.5, x1 - 0.5, bottom - 0.5);
  cairo_set_source_rgba(cr, 0.02, 0.03, 0.06, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (mode == 2) {
    // Sticky: green goo over the top with drips down the sides.
    Rng rng(static_cast<uint64_t>(size) * 3 + 1);
    cairo_new_path(cr);
    const double gx0 = x0 + (bottom - top) * 0.3, gx1 = x1 - (bottom - top) * 0.3;
    cairo_move_to(cr, gx0, top + 3);
    cairo_curve_to(cr, gx0, top - 3, gx0 + 6, top - 4, gx0 + 10, top - 3);
    cairo_line_to(cr, gx1 - 10, top - 3);
    cairo_curve_to(cr, gx1 - 6, top - 4, gx1, top - 3, gx1, top + 3);
    double px = gx1;
    while (px > gx0 + 8) {
      const double step = rng.Range(8, 16);
      const double drip = rng.Uniform() < 0.45 ? rng.Range(5, (bottom - top) * 0.7) : rng.Range(1, 3);
      const double mx = px - step / 2;
      cairo_curve_to(cr, px - 1, top + 4, mx + 3, top + 3 + drip, mx, top + 4 + drip);
      cairo_curve_to(cr, mx - 3, top + 3 + drip, px - step + 1, top + 4, px - step, top + 4);
      px -= step;
    }
    cairo_line_to(cr, gx0, top + 3);
    cairo_close_path(cr);
    cairo_pattern_t* goo = cairo_pattern_create_linear(0, top - 4, 0, bottom);
    cairo_pattern_add_color_stop_rgba(goo, 0, 0.75, 1, 0.55, 0.95);
    cairo_pattern_add_color_stop_rgba(goo, 0.4, 0.30, 0.85, 0.15, 0.92);
    cairo_pattern_add_color_stop_rgba(goo, 1, 0.10, 0.45, 0.05, 0.9);
    cairo_set_source(cr, goo);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(goo);
    cairo_set_source_rgba(cr, 0.05, 0.3, 0.02, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Bubbles and a wet highlight.
    for (int b = 0; b < static_cast<int>(s.w / 18); ++b) {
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

CanvasPtr GunOverlay(int size) {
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
    RoundedRect(cr, bx - bw * 0.85, s.gunH - mountH, bw * 1.7, mountH, 2);
    cairo_pattern_t* m = cairo_pattern_create_linear(0, s.gunH - mountH, 0, s.gunH);
    cairo_pattern_add_color_stop_rgb(m, 0, 0.70, 0.72, 0.78);
    cairo_pattern_add_color_stop_rgb(m, 1, 0.20, 0.22, 0.28);
    cairo_set_source(cr, m);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(m);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, bx - bw / 2, 3, bw, s.gunH - mountH - 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(bx - bw / 2, 0, bx + bw / 2, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.18, 0.20, 0.24);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.85, 0.88, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.45, 0.48, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.15, 0.16, 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Cooling rings.
    for (double ry = 8; ry < s.gunH - mountH - 2; ry += 5) {
      cairo_rectangle(cr, bx - bw / 2, ry, bw, 1.2);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_fill(cr);
    }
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

CanvasPtr Missile(int variant) {  // 18 x 49, nose up
  auto c = NewCanvas(18, 49);
  cairo_t* cr = c->Cr();
  // Flame first, under the body.
  const double flameLen = variant == 0 ? 14 : 11;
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
  cairo_pattern_t* f = cairo_pattern_create_linear(0, 36, 0, 36 + flameLen);
  cairo_pattern_add_color_stop_rgba(f, 0, 1, 1, 0.9, 1);
  cairo_pattern_add_color_stop_rgba(f, 0.4, 1, 0.75, 0.2, 0.95);
  cairo_pattern_add_color_stop_rgba(f, 1, 1, 0.3, 0.05, 0);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
  // Fins.
  cairo_move_to(cr, 5, 26);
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
  cairo_line_to(cr, 5, 13);
  cairo_curve_to(cr, 5, 7, 9, 2, 9, 2);
  cairo_curve_to(cr, 9, 2, 13, 7, 13, 13);
  cairo_line_to(cr, 13, 36);
  cairo_close_path(cr);
  cairo_pattern_t* b = cairo_pattern_create_linear(5, 0, 13, 0);
  cairo_pattern_add_color_stop_rgb(b, 0, 0.35, 0.38, 0.45);
  cairo_pattern_add_color_stop_rgb(b, 0.35, 0.97, 0.98, 1.0);
  cairo_pattern_add_color_stop_rgb(b, 1, 0.40, 0.42, 0.50);
  cairo_set_source(cr, b);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(b);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  // Red nose cap and band.
  cairo_save(cr);
  cairo_move_to(cr, 5, 13);
  cairo_curve_to(cr, 5, 7, 9, 2, 9, 2);
  cairo_curve_to(cr, 9, 2, 13, 7, 13, 13);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 18, 11);
  SetColour(cr, Rgb255(230, 60, 40));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, 5, 24, 8, 2);
  SetColour(cr, Rgb255(230, 60, 40));
  cairo_fill(cr);
  return c;
}

CanvasPtr BatShard(int w, int h, int seed) {
  auto c = NewCanvas(w, h);
  cairo_t* cr = c->Cr();
  Rng rng(static_cast<uint64_t>(seed));
  const int n = 6;
  double px[n], py[n];
  for (int k = 0; k < n; ++k) {
    const double a = k * 2 * M_PI / n + rng.Range(-0.35, 0.35);
    const double r = rng.Range(0.65, 1.0);
    px[k] = w / 2.0 + std::cos(a) * (w / 2.0 - 1.5) * r;
    py[k] = h / 2.0 + std::sin(a) * (h / 2.0 - 1.5) * r;
  }
  cairo_new_path(cr);
  for (int k = 0; k < n; ++k) cairo_line_to(cr, px[k], py[k]);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.93, 0.98);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.45, 0.5, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.14, 0.2);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // A piece of the cyan stripe and a scorched edge.
  cairo_rectangle(cr, 0, h * rng.Range(0.35, 0.6), w, 3);
  SetColour(cr, WithAlpha(pal::Cyan, 0.9));
  cairo_fill(cr);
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

// ---- Enemies ------------------------------------------------------------------------------------------------
constexpr Rgba kEnemyColours[3] = {{1, 156 / 255.0, 0, 1}, {0, 156 / 255.0, 1, 1}, {0, 1, 84 / 255.0, 1}};

CanvasPtr Saucer(int f) {  // 94 x 65, orange
  auto c = NewCanvas(94, 65);
  cairo_t* cr = c->Cr();
  const Rgba hue = kEnemyColours[0];
  const double cx = 47, cy = 34 + (f - 2) * 0.6;
  const double pulse = f / 4.0;
  // Beam underneath.
  cairo_move_to(cr, cx - 10, cy + 8);
  cairo_line_to(cr, cx + 10, cy + 8);
  cairo_line_to(cr, cx + 22, 64);
  cairo_line_to(cr, cx - 22, 64);
  cairo_close_path(cr);
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, cy + 8, 0, 64);
  cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.8, 0.3, 0.35 + 0.25 * pulse);
  cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.5, 0.0, 0);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  Glow(*c, [&](cairo_t* t) {
    cairo_save(t);
    cairo_translate(t, cx, cy);
    cairo_scale(t, 43, 12);
    cairo_arc(t, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(t);
    cairo_fill(t);
  }, hue, 12, 0.6 + 0.5 * pulse);
  // Dome.
  cairo_arc(cr, cx, cy - 5, 17, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  cairo_pattern_t* d = cairo_pattern_create_radial(cx - 6, cy - 16, 1, cx, cy - 5, 18);
  cairo_pattern_add_color_stop_rgba(d, 0, 1, 1, 0.9, 0.95);
  cairo_pattern_add_color_stop_rgba(d, 0.4, 1, 0.75, 0.35, 0.85);
  cairo_pattern_add_color_stop_rgba(d, 1, 0.55, 0.25, 0.0, 0.9);
  cairo_set_source(cr, d);
  cairo_fill(cr);
  cairo_pattern_destroy(d);
  // An eye in the dome that looks around.
  const double ex = cx + (f - 2) * 3;
  cairo_save(cr);
  cairo_translate(cr, ex, cy - 11);
  cairo_scale(cr, 1, 0.7);
  cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.15, 0.02, 0.0);
  cairo_fill(cr);
  cairo_arc(cr, ex - 1.5, cy - 12.5, 1.3, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 0.95, 0.8);
  cairo_fill(cr);
  // The disc.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 43, 12);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 12, 0, cy + 12);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.55);
  cairo_pattern_add_color_stop_rgb(g, 0.45, 0.85, 0.45, 0.05);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.30, 0.12, 0.02);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0.2, 0.06, 0, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Rim lights chasing round.
  for (int k = 0; k < 7; ++k) {
    const double a = M_PI * (0.12 + 0.76 * k / 6.0);
    const double lx = cx - std::cos(a) * 36, ly = cy + std::sin(a) * 7;
    const double on = 0.5 + 0.5 * std::cos((k - f * 1.4) * 1.2);
    cairo_arc(cr, lx, ly, 2.6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6 + 0.4 * on, 0.35 + 0.65 * on);
    cairo_fill(cr);
  }
  return c;
}

CanvasPtr Mine(int f) {  // 70 x 70, light blue
  auto c = NewCanvas(70, 70);
  cairo_t* cr = c->Cr();
  const Rgba hue = kEnemyColours[1];
  const double cx = 35, cy = 35;
  const double spike = 7 + f * 2.2;
  const double turn = f * 0.09;
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, 20, 0, 2 * M_PI);
    cairo_fill(t);
  }, hue, 14, 0.7 + 0.15 * f);
  for (int k = 0; k < 8; ++k) {
    const double a = turn + k * M_PI / 4;
    const double ca = std::cos(a), sa = std::sin(a);
    const double r0 = 16, r1 = 16 + spike;
    cairo_move_to(cr, cx + ca * r0 - sa * 4, cy + sa * r0 + ca * 4);
    cairo_line_to(cr, cx + ca * r1, cy + sa * r1);
    cairo_line_to(cr, cx + ca * r0 + sa * 4, cy + sa * r0 - ca * 4);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx + ca * r0, cy + sa * r0, cx + ca * r1, cy + sa * r1);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.45, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.95, 1.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx + ca * r1, cy + sa * r1, 1.6, 0, 2 * M_PI);
    SetColour(cr, Lighter(hue, 0.5));
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, 18, 0, 2 * M_PI);
  cairo_pattern_t* b = cairo_pattern_create_radial(cx - 6, cy - 7, 1, cx, cy, 18);
  cairo_pattern_add_color_stop_rgb(b, 0, 0.85, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(b, 0.5, 0.10, 0.45, 0.80);
  cairo_pattern_add_color_stop_rgb(b, 1, 0.02, 0.12, 0.30);
  cairo_set_source(cr, b);
  cairo_fill(cr);
  cairo_pattern_destroy(b);
  // Panel seam and a pulsing core.
  cairo_arc(cr, cx, cy, 12, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const double core = 4 + f * 0.8;
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, core, 0, 2 * M_PI);
    cairo_fill(t);
  }, {0.6, 0.95, 1, 1}, 8, 1.5);
  cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.9, 1, 1);
  cairo_fill(cr);
  return c;
}

CanvasPtr Squid(int f) {  // 79 x 81, green
  auto c = NewCanvas(79, 81);
  cairo_t* cr = c->Cr();
  const Rgba hue = kEnemyColours[2];
  const double cx = 39.5, cy = 30;
  const double sway = (f - 2) / 2.0;  // -1 .. 1
  // Tentacles: tapering, each waving with its own phase.
  for (int k = 0; k < 5; ++k) {
    const double bx = cx - 16 + k * 8;
    const double phase = sway * (k % 2 == 0 ? 1 : -1) + (k - 2) * 0.25;
    const int n = 12;
    double px[n + 1], py[n + 1];
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      py[i] = cy + 10 + t * (76 - cy - 10 - std::abs(k - 2) * 4);
      px[i] = bx + (k - 2) * t * 5 + std::sin(t * 3.2 + phase * 1.6) * 5 * t;
    }
    cairo_new_path(cr);
    for (int i = 0; i <= n; ++i) cairo_line_to(cr, px[i] - 3.2 * (1 - i / static_cast<double>(n)) - 0.6, py[i]);
    for (int i = n; i >= 0; --i) cairo_line_to(cr, px[i] + 3.2 * (1 - i / static_cast<double>(n)) + 0.6, py[i]);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy + 10, 0, 78);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.75, 0.35, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 1, 0.7, 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, 22, 0, 2 * M_PI);
    cairo_fill(t);
  }, hue, 14, 0.6 + 0.12 * f);
  // The head: a translucent bell.
  cairo_move_to(cr, cx - 24, cy + 14);
  cairo_curve_to(cr, cx - 28, cy - 6, cx - 16, cy - 24, cx, cy - 24);
  cairo_curve_to(cr, cx + 16, cy - 24, cx + 28, cy - 6, cx + 24, cy + 14);
  cairo_curve_to(cr, cx + 12, cy + 9 + sway * 2, cx - 12, cy + 9 - sway * 2, cx - 24, cy + 14);
  cairo_close_path(cr);
  cairo_pattern_t* b = cairo_pattern_create_radial(cx - 7, cy - 12, 2, cx, cy, 28);
  cairo_pattern_add_color_stop_rgba(b, 0, 0.85, 1, 0.85, 0.95);
  cairo_pattern_add_color_stop_rgba(b, 0.5, 0.15, 0.80, 0.35, 0.92);
  cairo_pattern_add_color_stop_rgba(b, 1, 0.02, 0.30, 0.12, 0.95);
  cairo_set_source(cr, b);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(b);
  cairo_set_source_rgba(cr, 0.0, 0.25, 0.08, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Spots and two eyes that blink half shut in the middle frames.
  Rng rng(33);
  for (int k = 0; k < 6; ++k) {
    cairo_arc(cr, cx + rng.Range(-15, 15), cy + rng.Range(-18, -6), rng.Range(1.2, 2.5), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.7, 1, 0.6, 0.55);
    cairo_fill(cr);
  }
  const double open = 1.0 - 0.55 * std::exp(-std::pow(f - 2, 2));
  for (int side = -1; side <= 1; side += 2) {
    const double exx = cx + side * 8, eyy = cy + 1;
    cairo_save(cr);
    cairo_translate(cr, exx, eyy);
    cairo_scale(cr, 1, open);
    cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, exx + side * 0.8, eyy);
    cairo_scale(cr, 1, open);
    cairo_arc(cr, 0, 0, 2.4, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.05, 0.1, 0.02);
    cairo_fill(cr);
  }
  return c;
}

// ---- Bonus capsules -----------------------------------------------------------------------------------------
struct BonusLook {
  Rgba hue;
  bool bad;
};
constexpr BonusLook kBonusLooks[16] = {
    {Rgb255(60, 150, 255), false},  {Rgb255(40, 200, 90), false},  {Rgb255(230, 50, 50), true},
    {Rgb255(255, 140, 20), false},  {Rgb255(150, 90, 255), false}, {Rgb255(255, 80, 160), false},
    {Rgb255(200, 30, 40), true},    {Rgb255(255, 180, 30), false}, {Rgb255(150, 165, 190), false},
    {Rgb255(120, 220, 40), false},  {Rgb255(20, 200, 200), false}, {Rgb255(220, 40, 60), true},
    {Rgb255(240, 200, 50), false},  {Rgb255(255, 215, 0), false},  {Rgb255(50, 210, 255), false},
    {Rgb255(90, 110, 255), false}};

void Heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

// The symbol of each kind, drawn in white around (cx, cy) within about 30 x 20 pixels.
void BonusSymbol(Canvas& canvas, int kind, double cx, double cy) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  auto text = [&](const std::string& t, double size) {
    TextLook look;
    look.fill = {1, 1, 1, 1};
    look.outline = {0, 0, 0, 0.55};
    look.outlineWidth = 1.2;
    look.shadow.a = 0;
    DrawText(canvas, Fit(cr, {Face::CondensedBold, size}, t, 34), t, cx, cy, Align::Centre, look);
  };
  auto barWithArrows = [&](bool outward) {
    RoundedRect(cr, cx - 7, cy - 3, 14, 6, 3);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2);
    for (int side = -1; side <= 1; side += 2) {
      const double tip = outward ? cx + side * 16 : cx + side * 9;
      const double tail = outward ? cx + side * 9 : cx + side * 16;
      cairo_move_to(cr, tail, cy);
      cairo_line_to(cr, tip, cy);
      const double back = outward ? -side * 4 : side * 4;
      cairo_move_to(cr, tip + back, cy - 4);
      cairo_line_to(cr, tip, cy);
      cairo_line_to(cr, tip + back, cy + 4);
    }
    cairo_stroke(cr);
  };
  auto gauge = [&](bool fast) {
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, cx, cy + 5, 11, M_PI * 1.05, M_PI * 1.95);
    cairo_stroke(cr);
    const double a = fast ? M_PI * 1.78 : M_PI * 1.22;
    cairo_move_to(cr, cx, cy + 5);
    cairo_line_to(cr, cx + std::cos(a) * 10, cy + 5 + std::sin(a) * 10);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + 5, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
  };
  switch (kind) {
    case 1:  // two more balls
      for (int k = -1; k <= 1; ++k) {
        cairo_arc(cr, cx + k * 9, cy + (k == 0 ? -2 : 2), 4.2, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      break;
    case 2: barWithArrows(true); break;
    case 3: barWithArrows(false); break;
    case 4: gauge(true); break;
    case 5: gauge(false); break;
    case 6:  // extra life
      Heart(cr, cx - 3, cy, 8);
      cairo_fill(cr);
      cairo_set_line_width(cr, 2.2);
      cairo_move_to(cr, cx + 10, cy - 5);
      cairo_line_to(cr, cx + 10, cy + 3);
      cairo_move_to(cr, cx + 6, cy - 1);
      cairo_line_to(cr, cx + 14, cy - 1);
      cairo_stroke(cr);
      break;
    case 7:  // lose a life: a broken heart
      Heart(cr, cx, cy, 8.5);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_move_to(cr, cx + 1, cy - 4);
      cairo_line_to(cr, cx - 2, cy);
      cairo_line_to(cr, cx + 2, cy + 2);
      cairo_line_to(cr, cx - 1, cy + 8);
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      break;
    case 8:  // gun: a missile
      cairo_move_to(cr, cx - 3, cy + 8);
      cairo_line_to(cr, cx - 3, cy - 4);
      cairo_curve_to(cr, cx - 3, cy - 8, cx, cy - 11, cx, cy - 11);
      cairo_curve_to(cr, cx, cy - 11, cx + 3, cy - 8, cx + 3, cy - 4);
      cairo_line_to(cr, cx + 3, cy + 8);
      cairo_close_path(cr);
      cairo_move_to(cr, cx - 3, cy + 2);
      cairo_line_to(cr, cx - 7, cy + 9);
      cairo_line_to(cr, cx - 3, cy + 9);
      cairo_move_to(cr, cx + 3, cy + 2);
      cairo_line_to(cr, cx + 7, cy + 9);
      cairo_line_to(cr, cx + 3, cy + 9);
      cairo_fill(cr);
      break;
    case 9:  // armour: a shield
      cairo_move_to(cr, cx, cy - 10);
      cairo_curve_to(cr, cx + 5, cy - 7, cx + 9, cy - 7, cx + 9, cy - 7);
      cairo_curve_to(cr, cx + 9, cy + 3, cx + 5, cy + 8, cx, cy + 11);
      cairo_curve_to(cr, cx - 5, cy + 8, cx - 9, cy + 3, cx - 9, cy - 7);
      cairo_curve_to(cr, cx - 9, cy - 7, cx - 5, cy - 7, cx, cy - 10);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, 0.3, 0.35, 0.45, 1);
      cairo_move_to(cr, cx, cy - 7);
      cairo_line_to(cr, cx, cy + 8);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case 10:  // sticky: a drop of goo
      cairo_move_to(cr, cx, cy - 11);
      cairo_curve_to(cr, cx + 3, cy - 5, cx + 8, cy, cx + 8, cy + 4);
      cairo_curve_to(cr, cx + 8, cy + 9, cx + 4, cy + 11, cx, cy + 11);
      cairo_curve_to(cr, cx - 4, cy + 11, cx - 8, cy + 9, cx - 8, cy + 4);
      cairo_curve_to(cr, cx - 8, cy, cx - 3, cy - 5, cx, cy - 11);
      cairo_fill(cr);
      cairo_arc(cr, cx - 3, cy + 4, 2, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.2, 0.6, 0.1, 0.7);
      cairo_fill(cr);
      break;
    case 11: text("+15", 17); break;
    case 12: text("\xE2\x88\x92" "15", 17); break;
    case 13: text("100", 17); break;
    case 14: text("500", 17); break;
    case 15: {  // the drone: a small flat craft
      RoundedRect(cr, cx - 14, cy - 2, 28, 6, 3);
      cairo_fill(cr);
      cairo_arc(cr, cx, cy - 2, 5, M_PI, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_line_width(cr, 1.6);
      cairo_move_to(cr, cx - 10, cy + 7);
      cairo_line_to(cr, cx - 10, cy + 10);
      cairo_move_to(cr, cx + 10, cy + 7);
      cairo_line_to(cr, cx + 10, cy + 10);
      cairo_stroke(cr);
      break;
    }
    case 16:  // the safety floor: a bar with arrows bouncing up
      RoundedRect(cr, cx - 15, cy + 5, 30, 4, 2);
      cairo_fill(cr);
      cairo_set_line_width(cr, 2);
      for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, cx + k * 9, cy + 2);
        cairo_line_to(cr, cx + k * 9, cy - 8);
        cairo_move_to(cr, cx + k * 9 - 3.5, cy - 4.5);
        cairo_line_to(cr, cx + k * 9, cy - 8);
        cairo_line_to(cr, cx + k * 9 + 3.5, cy - 4.5);
      }
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

// A glass capsule rolling as it falls: light bands scroll round it over the eight frames, the rim pulses.
CanvasPtr Bonus(int kind, int frame) {
  auto c = NewCanvas(63, 49);
  cairo_t* cr = c->Cr();
  const BonusLook& look = kBonusLooks[kind - 1];
  const double x = 4.5, y = 8.5, w = 54, h = 32;
  const double phase = frame * 2 * M_PI / 8;
  Glow(*c, [&](cairo_t* t) {
    RoundedRect(t, x, y, w, h, h / 2);
    cairo_fill(t);
  }, look.bad ? Rgb255(255, 40, 30) : Lighter(look.hue, 0.2), 8, 0.75 + 0.35 * std::cos(phase));
  RoundedRect(cr, x, y, w, h, h / 2);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgba top = Lighter(look.hue, 0.45), mid = look.hue, bottom = Darker(look.hue, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  // Rolling bands: two dark stripes that move down and round.
  for (int b = 0; b < 2; ++b) {
    const double p = std::fmod(frame / 8.0 + b * 0.5, 1.0);
    const double by = y - 6 + p * (h + 12);
    const double thick = 3 + 3 * std::sin(p * M_PI);
    cairo_rectangle(cr, x, by - thick / 2, w, thick);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16 * std::sin(p * M_PI));
    cairo_fill(cr);
  }
  // End caps in metal.
  for (int side = 0; side < 2; ++side) {
    const double ex = side == 0 ? x : x + w - 9;
    cairo_rectangle(cr, ex, y, 9, h);
    cairo_pattern_t* m = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(m, 0, 0.95, 0.96, 1.0);
    cairo_pattern_add_color_stop_rgb(m, 0.5, 0.55, 0.58, 0.65);
    cairo_pattern_add_color_stop_rgb(m, 1, 0.18, 0.2, 0.25);
    cairo_set_source(cr, m);
    cairo_fill(cr);
    cairo_pattern_destroy(m);
  }
  // A moving shine.
  const double sx = x + 8 + (w - 16) * (0.5 + 0.5 * std::sin(phase));
  cairo_pattern_t* sh = cairo_pattern_create_linear(sx - 6, 0, sx + 6, 0);
  cairo_pattern_add_color_stop_rgba(sh, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(sh, 0.5, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(sh, 1, 1, 1, 1, 0);
  cairo_set_source(cr, sh);
  cairo_paint(cr);
  cairo_pattern_destroy(sh);
  // Gloss.
  RoundedRect(cr, x + 5, y + 2, w - 10, h * 0.38, h * 0.19);
  cairo_pattern_t* gl = cairo_pattern_create_linear(0, y + 2, 0, y + 2 + h * 0.38);
  cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, gl);
  cairo_fill(cr);
  cairo_pattern_destroy(gl);
  cairo_restore(cr);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, h / 2);
  SetColour(cr, look.bad ? Rgb255(255, 90, 80) : Darker(look.hue, 0.65));
  cairo_set_line_width(cr, look.bad ? 1.6 : 1.0);
  cairo_stroke(cr);
  // The symbol, with a dark halo so that it reads on any colour.
  Canvas sym(63, 49);
  BonusSymbol(sym, kind, 31.5, 24.5);
  Glow(*c, [&](cairo_t* t) {
    cairo_mask_surface(t, sym.Surface(), 0, 0);
  }, {0, 0.02, 0.08, 0.8}, 4, 1.6);
  c->Paint(sym, 0, 0);
  return c;
}

// ---- Balls ----------------------------------------------------------------------------------------------------
// The ball is 20 pixels across (radius 0.4 field units) in the middle of a 100 x 100 picture; the rest is glow.
CanvasPtr Ball(int which) {
  auto c = NewCanvas(100, 100);
  cairo_t* cr = c->Cr();
  const double cx = 50, cy = 50, r = 10.5;
  if (which == 1) {
    // Glare: the specular spot and a thin rim light, never turned.
    cairo_save(cr);
    cairo_translate(cr, cx - 3.5, cy - 4.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.62);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 4.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    FillDisc(cr, g, 0, 0, 4.5);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, r - 0.8, M_PI * 0.15, M_PI * 0.85);
    cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c;
  }
  if (which == 0) {
    // Energy ball: a soft halo, a hot core and plasma swirls (they show the spin).
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, 34);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.3, 0.8, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(halo, 0.3, 0.1, 0.5, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.0, 0.2, 0.8, 0);
    FillDisc(cr, halo, cx, cy, 34);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.65, 0.95, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.85, 0.10, 0.55, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.30, 0.85);
    FillDisc(cr, g, cx, cy, r);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
      const double a = k * 2 * M_PI / 3;
      cairo_arc(cr, cx + std::cos(a) * 4, cy + std::sin(a) * 4, 6.5, a + 0.6, a + 2.4);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    return c;
  }
  // Armoured: chrome with riveted bands and a hot orange aura.
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, 26);
  cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.6, 0.2, 0.45);
  cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.3, 0.0, 0);
  FillDisc(cr, halo, cx, cy, 26);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3.5, cy - 4, 0.5, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.75, 0.78, 0.85);
  cairo_pattern_add_color_stop_rgb(g, 0.75, 0.30, 0.32, 0.38);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.45, 0.40);
  FillDisc(cr, g, cx, cy, r);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_set_line_width(cr, 2.2);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.75);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 0.45, 1);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2 + M_PI / 4;
    Rivet(cr, cx + std::cos(a) * 6.5, cy + std::sin(a) * 6.5, 1.4);
  }
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

// ---- Drone --------------------------------------------------------------------------------------------------
CanvasPtr Drone() {  // 129 x 33; its remaining seconds are printed 10 px below its centre
  auto c = NewCanvas(129, 33);
  cairo_t* cr = c->Cr();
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
  HullPath(cr, 4, 8, 125, 24);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 24);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.80, 0.90, 0.98);
  cairo_pattern_add_color_stop_rgb(g, 0.45, 0.35, 0.50, 0.65);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.12, 0.20);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.08, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, 12, 8.8);
  cairo_line_to(cr, 117, 8.8);
  SetColour(cr, Lighter(pal::Cyan, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The read-out window under the number, and blinking beacons.
  RoundedRect(cr, 48, 13, 33, 18, 4);
  SetColour(cr, Rgb255(10, 4, 8, 0.92));
  cairo_fill_preserve(cr);
  SetColour(cr, Rgb255(255, 80, 70, 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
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

}  // namespace

CanvasPtr DrawBlock(int type) { return Block(type); }
CanvasPtr DrawBonus(int kind, int frame) { return Bonus(kind, frame); }
CanvasPtr DrawEnemy(int kind, int frame) { return kind == 1 ? Saucer(frame) : kind == 2 ? Mine(frame) : Squid(frame); }
CanvasPtr DrawBat(int size, int mode) { return Bat(size, mode); }
CanvasPtr DrawBall(int which) { return Ball(which); }
CanvasPtr DrawDrone() { return Drone(); }
CanvasPtr DrawAsteroid(int frame) { return Asteroid(frame); }

void AddPiecePictures(PictureSet& set) {
  PackDrawing blocks(assets::kBlocksPack), debris(assets::kBlocksExploPack), blasts(assets::kExploPack),
      rocks(assets::kAsteroidPack), bat(assets::kBitaPack), enemies(assets::kEnemiesPack), bonuses(assets::kBonusesPack);
  blocks.Draw(assets::kBlocks, [](int i) { return Block(i + 1); });
  debris.Draw(assets::kBlockDebris, [](int i) { return Shard(i + 1); });
  blasts.Draw(assets::kBlasts, [](int k) { return Blast(k); });
  rocks.Draw(assets::kAsteroidPictures, [](int k) { return Asteroid(k); });
  for (int size = 1; size <= assets::kBatSizeCount; ++size)
    bat.Draw(assets::kBatBodies[size - 1], [&](int mode) { return Bat(size, mode + 1); });
  for (int size = 1; size <= assets::kBatSizeCount; ++size)
    bat.Draw(assets::kBatGuns[size - 1], [&](int) { return GunOverlay(size); });
  bat.Draw(assets::kMissiles, [](int variant) { return Missile(variant); });
  for (int k = 0; k < assets::kBatShardPictures; ++k) {
    const assets::PackRun& shard = assets::kBatShards[k];
    bat.Draw(shard, [&](int) { return BatShard(shard.Width, shard.Height, 101 + k); });
  }
  for (int kind = 1; kind <= assets::kEnemyKindCount; ++kind)
    enemies.Draw(assets::kEnemyPictures[kind - 1], [&](int f) { return DrawEnemy(kind, f); });
  bonuses.Draw(assets::kBonusPictures, [](int i) { return Bonus(i / 8 + 1, i % 8); });
  for (const PackDrawing* pack : {&blocks, &debris, &blasts, &rocks, &bat, &enemies, &bonuses}) set.Pack(*pack);
  set.Png("data/Bubble.png", Ball(0));
  set.Png("data/BubbleGlare.png", Ball(1));
  set.Png("data/BubbleArmored.png", Ball(2));
  set.Png("data/DB.png", Drone());
}

}  // namespace forge::pics
