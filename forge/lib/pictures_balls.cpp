// The ball, its glare and the armoured ball.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

// ---- Balls ----------------------------------------------------------------------------------------------------
// The ball is 20 pixels across (radius 0.4 field units) in the middle of a 100 x 100 picture; the rest is glow.
CanvasPtr DrawBall(int which) {
  // which picks the variant: 1 the glare alone, 0 the energy ball, and any other value the
  // armoured ball.
  auto c = NewCanvas(100, 100);
  cairo_t* cr = c->Cr();
  const double cx = 50, cy = 50, r = 10.5;
  if (which == 1) {
    // Glare: the specular spot and a thin rim light, never turned.
    cairo_save(cr);
    // The spot sits up and left of centre; the rotation and the 0.62 vertical scale squash the
    // disc into a tilted ellipse, and save/restore keeps that transform off the rim arc drawn
    // next.
    cairo_translate(cr, cx - 3.5, cy - 4.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.62);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 4.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    FillDisc(cr, g, 0, 0, 4.5);
    cairo_restore(cr);
    // With cairo's y-down axes, the arc from 0.15π to 0.85π runs along the lower side of the ball,
    // opposite the highlight.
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
    // The clip to the ball's disc keeps the swirls inside it; the restore below lifts it again.
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
      const double a = k * 2 * M_PI / 3;
      // Three arcs 120° apart, each centred 4 pixels off the middle with radius 6.5; for k = 1 the
      // centre lies at 2π/3 and the arc sweeps from a + 0.6 to a + 2.4 radians.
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
  // The inner circle is offset up and left, so the white highlight lies where the glare's spot
  // sits.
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
  // The 0.45 horizontal scale squeezes the circle into a narrow upright ellipse. The restore comes
  // before the stroke because cairo strokes with the transform in force at that moment, so the 1.4
  // line width stays unsquashed.
  cairo_scale(cr, 0.45, 1);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int k = 0; k < 4; ++k) {
    // Four rivets at 45°, 135°, 225° and 315°, each 6.5 pixels from centre, so they sit between
    // the two bands.
    const double a = k * M_PI / 2 + M_PI / 4;
    Rivet(cr, cx + std::cos(a) * 6.5, cy + std::sin(a) * 6.5, 1.4);
  }
  // A dark outline half a pixel inside the edge closes the chrome.
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

}  // namespace forge::pics
