// The game's desktop icon at the usual sizes: a glowing ball over the bat on a tile of deep space, with a row
// of blocks above when the icon is large enough to show them. Drawn anew for each size so that every one is
// sharp.
#include "forge/lib/icons.h"

#include <cmath>
#include <string>

#include "forge/lib/art.h"
#include "forge/lib/output.h"

namespace forge {
namespace {
using namespace art;

// Draws the icon on a 256-unit square scaled to `size` pixels; small icons leave out the fine detail.
CanvasPtr Icon(int size) {
  auto c = NewCanvas(size, size);
  cairo_t* cr = c->Cr();
  const double k = size / 256.0;
  const bool small = size <= 32;
  cairo_scale(cr, k, k);

  // The tile: deep space with a cyan rim.
  const double inset = small ? 4 : 10, radius = small ? 40 : 52;
  RoundedRect(cr, inset, inset, 256 - 2 * inset, 256 - 2 * inset, radius);
  cairo_pattern_t* space = cairo_pattern_create_radial(128, 110, 10, 128, 128, 190);
  cairo_pattern_add_color_stop_rgb(space, 0, 0.10, 0.20, 0.42);
  cairo_pattern_add_color_stop_rgb(space, 0.6, 0.03, 0.07, 0.18);
  cairo_pattern_add_color_stop_rgb(space, 1, 0.01, 0.02, 0.07);
  cairo_set_source(cr, space);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(space);
  SetColour(cr, WithAlpha(pal::Cyan, small ? 0.9 : 0.75));
  cairo_set_line_width(cr, small ? 12 : 6);
  cairo_stroke(cr);

  if (!small) {
    Rng rng(7);
    for (int i = 0; i < 26; ++i) {
      const double x = rng.Range(30, 226), y = rng.Range(30, 200), r = rng.Range(0.8, 2.4);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      SetColour(cr, {0.85, 0.93, 1, rng.Range(0.35, 0.9)});
      cairo_fill(cr);
    }
    // A row of blocks under the top edge.
    const Rgba colours[4] = {pal::Cyan, pal::Teal, pal::Amber, Rgb255(200, 110, 255)};
    for (int i = 0; i < 4; ++i) {
      RoundedRect(cr, 38 + i * 47, 46, 40, 22, 5);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 46, 0, 68);
      const Rgba top = Lighter(colours[i], 0.35), bottom = Darker(colours[i], 0.35);
      cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
      cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    // The ball's way up from the bat.
    const double dashes[] = {6, 9};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 3);
    SetColour(cr, WithAlpha(pal::Cyan, 0.45));
    cairo_move_to(cr, 96, 186);
    cairo_line_to(cr, 124, 134);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  // The ball: a halo, then a shaded sphere with a white-hot centre.
  const double bx = small ? 128 : 138, by = small ? 96 : 118, br = small ? 38 : 26;
  cairo_pattern_t* halo = cairo_pattern_create_radial(bx, by, br * 0.7, bx, by, br * 2.2);
  cairo_pattern_add_color_stop_rgba(halo, 0, 0.35, 0.85, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0.0, 0.3, 0.9, 0);
  FillDisc(cr, halo, bx, by, br * 2.2);
  cairo_pattern_t* ball = cairo_pattern_create_radial(bx - br * 0.3, by - br * 0.35, 0, bx, by, br);
  cairo_pattern_add_color_stop_rgb(ball, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(ball, 0.45, 0.65, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(ball, 1, 0.05, 0.35, 0.9);
  FillDisc(cr, ball, bx, by, br);

  // The bat: a glossy capsule near the bottom.
  const double w = small ? 196 : 150, h = small ? 44 : 30, x = 128 - w / 2, y = small ? 170 : 190;
  Glow(*c, [&](cairo_t* t) {
    cairo_scale(t, k, k);
    RoundedRect(t, x, y, w, h, h / 2);
    cairo_fill(t);
  }, pal::Cyan, std::max(1, int(10 * k)), 0.9);
  RoundedRect(cr, x, y, w, h, h / 2);
  FillLinear(cr, 0, y, 0, y + h, {{0, {0.85, 0.98, 1}}, {0.5, {0.25, 0.75, 0.98}}, {1, {0.05, 0.35, 0.65}}});
  return c;
}

}  // namespace

bool MakeIcons(const std::string& folder, std::string& error) {
  for (int size : kIconSizes) {
    const std::string dir = folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!MakeFolder(dir, error)) return false;
    const Bytes png = EncodePng(*Icon(size));
    if (!WriteBytes(dir + "/quorvane.png", png, error)) return false;
  }
  return true;
}

}  // namespace forge
