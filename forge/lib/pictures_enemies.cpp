// The three enemies: saucer, mine and squid.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Enemies ------------------------------------------------------------------------------------------------
constexpr Rgba kEnemyColours[3] = {{1, 156 / 255.0, 0, 1}, {0, 156 / 255.0, 1, 1}, {0, 1, 84 / 255.0, 1}};

// Frame f sets three things: the vertical bob cy = 34 + (f - 2) * 0.6, the pulse f / 4 that drives
// the beam alpha and glow strength, and the eye and rim-light positions. For example, f = 0 puts
// cy at 32.8 with pulse 0, and f = 4 puts cy at 35.2 with pulse 1.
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
  // The gradient's alpha starts at 0.35 + 0.25 * pulse and falls to 0 at the bottom, so the beam
  // fades out downwards.
  FillLinear(cr, 0, cy + 8, 0, 64, {{0, {1, 0.8, 0.3, 0.35 + 0.25 * pulse}}, {1, {1, 0.5, 0.0, 0}}});
  // The glow source is the same ellipse as the disc drawn further down. Restoring before the fill
  // keeps the ellipse path but drops the 43 x 12 scale.
  Glow(*c, [&](cairo_t* t) {
    cairo_save(t);
    cairo_translate(t, cx, cy);
    // Scaling the unit circle by 43 x 12 gives an ellipse 86 px wide and 24 px tall.
    cairo_scale(t, 43, 12);
    cairo_arc(t, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(t);
    cairo_fill(t);
  }, hue, 12, 0.6 + 0.5 * pulse);
  // Dome.
  cairo_arc(cr, cx, cy - 5, 17, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  // The radial highlight is centred up and to the left of the dome's middle, so the dome looks lit
  // from the top left.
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
  // Scaling y by 0.7 squashes the radius-5 circle into a 10 x 7 ellipse. The restore comes before
  // the fill so the fill itself is unscaled.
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
  // FillPreserve keeps the ellipse path alive for the dark outline stroked just below.
  FillLinear(cr, 0, cy - 12, 0, cy + 12,
             {{0, {1.0, 0.85, 0.55}}, {0.45, {0.85, 0.45, 0.05}}, {1, {0.30, 0.12, 0.02}}}, Cover::FillPreserve);
  cairo_set_source_rgba(cr, 0.2, 0.06, 0, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Rim lights chasing round.
  for (int k = 0; k < 7; ++k) {
    const double a = M_PI * (0.12 + 0.76 * k / 6.0);
    const double lx = cx - std::cos(a) * 36, ly = cy + std::sin(a) * 7;
    // The brightness `on` lies in 0..1 and peaks where k = 1.4 f. The lit spot therefore runs 1.4
    // lights per frame: the light at k = 0 is brightest at f = 0, and the one near k = 2.8 at f =
    // 2.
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
  // The spikes grow 2.2 px per frame. Their tips sit at radius 23 for f = 0 and 31.8 for f = 4,
  // inside the 35 px half-width.
  const double spike = 7 + f * 2.2;
  // The spike ring turns 0.09 rad per frame.
  const double turn = f * 0.09;
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, 20, 0, 2 * M_PI);
    cairo_fill(t);
  }, hue, 14, 0.7 + 0.15 * f);
  // Eight spikes stand 45 degrees apart. Each base is a chord at radius 16, offset ±4 px along the
  // perpendicular (-sin a, cos a), so every spike is an 8 px wide triangle.
  for (int k = 0; k < 8; ++k) {
    const double a = turn + k * M_PI / 4;
    const double ca = std::cos(a), sa = std::sin(a);
    const double r0 = 16, r1 = 16 + spike;
    cairo_move_to(cr, cx + ca * r0 - sa * 4, cy + sa * r0 + ca * 4);
    cairo_line_to(cr, cx + ca * r1, cy + sa * r1);
    cairo_line_to(cr, cx + ca * r0 + sa * 4, cy + sa * r0 - ca * 4);
    cairo_close_path(cr);
    FillLinear(cr, cx + ca * r0, cy + sa * r0, cx + ca * r1, cy + sa * r1,
               {{0, {0.35, 0.45, 0.6}}, {1, {0.85, 0.95, 1.0}}});
    // A small lit dot caps each spike tip.
    cairo_arc(cr, cx + ca * r1, cy + sa * r1, 1.6, 0, 2 * M_PI);
    SetColour(cr, Lighter(hue, 0.5));
    cairo_fill(cr);
  }
  // The body (r 18) is drawn after the spikes, so it hides their bases at r 16.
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
  // The core grows with the frame: radius 4 at f = 0, 7.2 at f = 4. The glow and the solid disc
  // both use this radius.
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
    // The five tentacle roots stand 8 px apart, from cx - 16 to cx + 16.
    const double bx = cx - 16 + k * 8;
    // Even tentacles take +sway and odd ones -sway, so neighbours swing against each other. The (k
    // - 2) * 0.25 term adds a fixed phase per tentacle.
    const double phase = sway * (k % 2 == 0 ? 1 : -1) + (k - 2) * 0.25;
    const int n = 12;
    double px[n + 1], py[n + 1];
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      // Each tentacle runs from cy + 10 down to 76, shortened by 4 px per step from the middle.
      // The middle one (k = 2) ends at 76; the outer ones end at 68.
      py[i] = cy + 10 + t * (76 - cy - 10 - std::abs(k - 2) * 4);
      // At the tip the outer tentacles fan out by ±10 px. The sine wobble is scaled by t, so the
      // root stays fixed and the tip swings most.
      px[i] = bx + (k - 2) * t * 5 + std::sin(t * 3.2 + phase * 1.6) * 5 * t;
    }
    // new_path clears any current point, so the first line_to starts a fresh outline with no stray
    // segment.
    cairo_new_path(cr);
    // The outline goes down the left edge and back up the right. The half-width 3.2 * (1 - t) +
    // 0.6 tapers from 3.8 at the root to 0.6 at the tip.
    for (int i = 0; i <= n; ++i) cairo_line_to(cr, px[i] - 3.2 * (1 - i / static_cast<double>(n)) - 0.6, py[i]);
    for (int i = n; i >= 0; --i) cairo_line_to(cr, px[i] + 3.2 * (1 - i / static_cast<double>(n)) + 0.6, py[i]);
    cairo_close_path(cr);
    FillLinear(cr, 0, cy + 10, 0, 78, {{0, {0.1, 0.75, 0.35, 1}}, {1, {0.6, 1, 0.7, 0.25}}});
  }
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, 22, 0, 2 * M_PI);
    cairo_fill(t);
  }, hue, 14, 0.6 + 0.12 * f);
  // The head: a translucent bell.
  cairo_move_to(cr, cx - 24, cy + 14);
  cairo_curve_to(cr, cx - 28, cy - 6, cx - 16, cy - 24, cx, cy - 24);
  cairo_curve_to(cr, cx + 16, cy - 24, cx + 28, cy - 6, cx + 24, cy + 14);
  // The lower rim's two control points move in opposite directions with sway, so the bell's
  // underside tilts from frame to frame.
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
  // The eyes are most closed at f = 2 (open = 0.45), 0.80 open at f = 1 or 3, and about 0.99 open
  // at f = 0 or 4.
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
    // The pupil sits 0.8 px outward on each side and is squashed by the same `open` factor as the
    // eye white.
    cairo_translate(cr, exx + side * 0.8, eyy);
    cairo_scale(cr, 1, open);
    cairo_arc(cr, 0, 0, 2.4, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.05, 0.1, 0.02);
    cairo_fill(cr);
  }
  return c;
}

}  // namespace

// Kind 1 gives the saucer and kind 2 the mine; any other value gives the squid.
CanvasPtr DrawEnemy(int kind, int frame) { return kind == 1 ? Saucer(frame) : kind == 2 ? Mine(frame) : Squid(frame); }

}  // namespace forge::pics
