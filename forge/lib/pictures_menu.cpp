// The main menu's pictures: backdrop and ornaments, the eight menu items, the pointer, the digits,
// the loading picture, and the closing screen with its config.ini.
#include <cmath>
#include <string>

#include "forge/lib/pictures_set.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Backdrop and ornaments ---------------------------------------------------------------------------------
CanvasPtr MenuBackdrop() {
  CanvasPtr c = SpaceBackdrop(21, true);
  cairo_t* cr = c->Cr();
  // Shade the left column, where the menu items stand, so that they read well.
  FillLinear(cr, 0, 0, 400, 0,
             {{0, {0.01, 0.02, 0.06, 0.55}}, {0.7, {0.01, 0.02, 0.06, 0.25}}, {1, {0.01, 0.02, 0.06, 0.0}}},
             Cover::Paint);
  // A thin light rail down the left edge of the menu column.
  cairo_pattern_t* rail = cairo_pattern_create_linear(0, 170, 0, 590);
  // The rail's alpha is 0 at y = 170, rises to 0.5 at 35% of the way down (y = 317), and falls
  // back to 0 at y = 590.
  cairo_pattern_add_color_stop_rgba(rail, 0, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_pattern_add_color_stop_rgba(rail, 0.35, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0.5);
  cairo_pattern_add_color_stop_rgba(rail, 1, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_set_source(cr, rail);
  cairo_rectangle(cr, 3, 170, 1.5, 420);
  cairo_fill(cr);
  cairo_pattern_destroy(rail);
  DrawLogo(*c, 185, 74, 46);
  TextLook sub;
  sub.fill = pal::TextDim;
  DrawText(*c, {Face::Sans, 12, 3.2}, "БИТА, ШАР И КОСМОС", 185, 128, Align::Centre, sub);
  return c;
}

// The glow pass strokes the outer ring and fills a centre disc. A crisp ring, a dashed inner ring
// and a tilted orbit ellipse are drawn over it, then a small planet and two stars set on the
// rings.
CanvasPtr Ornament1() {  // 118 x 110: an orbit emblem
  auto c = NewCanvas(118, 110);
  cairo_t* cr = c->Cr();
  const double cx = 59, cy = 58;
  Glow(*c, [&](cairo_t* t) {
    cairo_arc(t, cx, cy, 38, 0, 2 * M_PI);
    cairo_set_line_width(t, 2.5);
    cairo_stroke(t);
    cairo_arc(t, cx, cy, 9, 0, 2 * M_PI);
    cairo_fill(t);
  }, pal::Cyan, 10, 1.2);
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, WithAlpha(Lighter(pal::Cyan, 0.3), 0.95));
  cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
  cairo_stroke(cr);
  const double dashes[] = {5, 4};
  // The dash is 5 on, 4 off. Cairo keeps dash state in the context, so the dash is cleared after
  // this stroke; otherwise the orbit ellipse would come out dashed too.
  cairo_set_dash(cr, dashes, 2, 0);
  SetColour(cr, WithAlpha(pal::Cyan, 0.7));
  cairo_arc(cr, cx, cy, 27, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The rotation and 1 x 0.35 scale make a 96 x 33.6 ellipse tilted by -0.5 rad. Restoring before
  // the stroke keeps the 1.2 px line width from being squashed.
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 1, 0.35);
  cairo_arc(cr, 0, 0, 48, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, WithAlpha(pal::Teal, 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  PlanetLook p;
  p.cx = cx;
  p.cy = cy;
  p.r = 9;
  p.light = Rgb255(150, 240, 255);
  p.dark = Rgb255(20, 90, 140);
  p.atmosphere = Rgb255(120, 230, 255, 0.9);
  p.atmosphereWidth = 0.12;
  PaintPlanet(*c, p);
  // This star sits on the outer ring at -0.9 rad, near (82.6, 28.2), up and right of centre. The
  // second star sits on the dashed ring at 2.3 rad.
  BrightStar(cr, cx + 38 * std::cos(-0.9), cy + 38 * std::sin(-0.9), 2.2, WithAlpha(pal::Amber, 1), true);
  BrightStar(cr, cx + 27 * std::cos(2.3), cy + 27 * std::sin(2.3), 1.5, WithAlpha(pal::Cyan, 1), false);
  return c;
}

CanvasPtr Ornament2() {  // 304 x 92: a sweeping trajectory with waypoints
  auto c = NewCanvas(304, 92);
  cairo_t* cr = c->Cr();
  // The curve lambda is shared so that the glow, the crisp line and the dotted echo all follow one
  // Bezier. The echo is the same curve shifted 9 px down.
  auto curve = [](cairo_t* t, double dy) {
    cairo_move_to(t, 10, 84 + dy);
    cairo_curve_to(t, 80, 22 + dy, 190, 18 + dy, 296, 50 + dy);
  };
  Glow(*c, [&](cairo_t* t) {
    curve(t, 0);
    cairo_set_line_width(t, 3);
    cairo_stroke(t);
  }, pal::Cyan, 10, 1.2);
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, WithAlpha(Lighter(pal::Cyan, 0.3), 0.95));
  curve(cr, 0);
  cairo_stroke(cr);
  const double dashes[] = {2, 5};
  // The dotted echo uses 2 on, 5 off. The dash is cleared after the stroke so the diamonds below
  // are stroked solid.
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, WithAlpha(pal::Teal, 0.6));
  curve(cr, 9);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Waypoint diamonds along the curve (points of the Bezier at t = 0.25, 0.5, 0.75).
  for (double t : {0.28, 0.55, 0.82}) {
    const double u = 1 - t;
    // These are the Bernstein terms of the same control points as curve(cr, 0), so each diamond
    // lands on the solid line. For example, t = 0.55 gives about (154.5, 30.7).
    const double x = u * u * u * 10 + 3 * u * u * t * 80 + 3 * u * t * t * 190 + t * t * t * 296;
    const double y = u * u * u * 84 + 3 * u * u * t * 22 + 3 * u * t * t * 18 + t * t * t * 50;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Rotating the 8 x 8 square by 45 degrees makes the diamond. The restore comes before fill and
    // stroke so the 1.5 px outline is unaffected.
    cairo_rotate(cr, M_PI / 4);
    cairo_rectangle(cr, -4, -4, 8, 8);
    cairo_restore(cr);
    SetColour(cr, pal::Ink);
    cairo_fill_preserve(cr);
    SetColour(cr, Lighter(pal::Cyan, 0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    BrightStar(cr, x, y, 1.2, WithAlpha(pal::Cyan, 1), false);
  }
  return c;
}

CanvasPtr Ornament3() {  // 212 x 47: an energy gauge
  auto c = NewCanvas(212, 47);
  cairo_t* cr = c->Cr();
  Glow(*c, [&](cairo_t* t) {
    for (int i = 0; i < 12; ++i) {
      // Bar heights range from 6 to 20 px and all bars share the bottom edge y = 32; for example,
      // i = 0 gives about 17 px. The same formula appears in the crisp pass below and must match
      // this one, or the glow would not line up.
      const double h = 6 + 14 * (0.5 + 0.5 * std::sin(i * 0.9 + 0.6));
      // The bars are 9 px wide on a 15 px pitch starting at x = 16, so the last one ends at x =
      // 190.
      cairo_rectangle(t, 16 + i * 15, 32 - h, 9, h);
    }
    cairo_fill(t);
  }, pal::Teal, 8, 1.0);
  for (int i = 0; i < 12; ++i) {
    const double h = 6 + 14 * (0.5 + 0.5 * std::sin(i * 0.9 + 0.6));
    // Each bar gets its own vertical gradient spanning exactly its height: near-white at the top,
    // translucent teal at the base.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 32 - h, 0, 32);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 1, 0.97, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::Teal.r, pal::Teal.g, pal::Teal.b, 0.55);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 16 + i * 15, 32 - h, 9, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, WithAlpha(pal::Cyan, 0.8));
  cairo_move_to(cr, 6, 36.5);
  cairo_line_to(cr, 206, 36.5);
  cairo_stroke(cr);
  // There are 21 ticks, 10 px apart from x = 6 to 206. Every fifth tick reaches y = 43; the rest
  // stop at 40.
  for (int i = 0; i <= 20; ++i) {
    cairo_move_to(cr, 6 + i * 10, 36.5);
    cairo_line_to(cr, 6 + i * 10, i % 5 == 0 ? 43 : 40);
  }
  SetColour(cr, WithAlpha(pal::Cyan, 0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

// ---- Main menu items ----------------------------------------------------------------------------------------
// Item 5 opens moregames.url, which points at the game's own about page: it is named as that page is everywhere.
constexpr const char* kItemNames[6] = {"Новая игра", "Настройки", "Рекорды", "Помощь", "Об игре", "Выход"};

// A lit item differs from the plain one in several ways: it adds an outer glow, uses a brighter
// gradient and top highlight, a white accent bar and border, glowing text, and a double chevron on
// the right.
CanvasPtr MenuItem(const std::string& name, bool lit) {  // 366 x 133, the plate in the middle 36 pixels
  auto c = NewCanvas(366, 133);
  cairo_t* cr = c->Cr();
  const double x = 22, y = 48.5, w = 312, h = 36;
  // The glow goes down before the plate, so the plate covers its inner part and only the halo
  // shows.
  if (lit) {
    Glow(*c, [&](cairo_t* t) {
      CutRect(t, x, y, w, h, 10);
      cairo_fill(t);
    }, pal::Cyan, 18, 1.1);
  }
  cairo_save(cr);
  CutRect(cr, x, y, w, h, 10);
  // The gradient runs horizontally across the plate, from brighter at the left end to darker and
  // more transparent at the right.
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
  if (lit) {
    cairo_pattern_add_color_stop_rgba(g, 0, 0.25, 0.80, 0.98, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 0.05, 0.42, 0.66, 0.92);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.20, 0.38, 0.85);
  } else {
    cairo_pattern_add_color_stop_rgba(g, 0, 0.07, 0.20, 0.34, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.06, 0.14, 0.55);
  }
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // fill_preserve keeps the cut shape alive for this clip. The highlight and the accent bar are
  // then confined to the plate's cut corners until the restore below removes the clip.
  cairo_clip(cr);
  // The highlight covers the top half only, white fading to clear. It is stronger when lit (0.35
  // against 0.12).
  cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + h / 2);
  cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, lit ? 0.35 : 0.12);
  cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, s);
  cairo_rectangle(cr, x, y, w, h / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  // The accent bar on the left.
  SetColour(cr, lit ? Rgba{0.9, 1, 1, 1} : WithAlpha(pal::Cyan, 0.9));
  cairo_rectangle(cr, x, y, 5, h);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  // The border is inset by 0.75 px, about half the 1.3 px line width, so the stroke lies just
  // inside the plate's edge.
  CutRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 10);
  cairo_set_line_width(cr, 1.3);
  SetColour(cr, lit ? Rgba{0.75, 0.97, 1, 1} : WithAlpha(pal::Cyan, 0.45));
  cairo_stroke(cr);
  cairo_restore(cr);
  // A diamond marker, the label and, when lit, a chevron.
  cairo_save(cr);
  cairo_translate(cr, x + 22, y + h / 2);
  cairo_rotate(cr, M_PI / 4);
  cairo_rectangle(cr, -4, -4, 8, 8);
  cairo_restore(cr);
  SetColour(cr, lit ? Rgba{1, 1, 1, 1} : WithAlpha(pal::Cyan, 0.85));
  cairo_fill(cr);
  TextLook look;
  look.fill = lit ? Rgba{1, 1, 1, 1} : pal::Text;
  if (lit) {
    look.glow = WithAlpha(Rgba{0.7, 0.95, 1, 1}, 0.9);
    look.glowRadius = 8;
  }
  look.shadow = Rgba{0, 0.02, 0.08, lit ? 0.8 : 0.6};
  // The label starts 40 px into the plate, to the right of the diamond at x + 22, and is centred
  // on the plate's mid-line y = 66.5.
  DrawText(*c, {Face::SansBold, 21, 0.6}, name, x + 40, y + h / 2, Align::Left, look);
  if (lit) {
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, {1, 1, 1, 0.95});
    // The two chevrons start at x = 300 and 309, each 6 px wide and 14 px tall. Both are stroked
    // in one call with round caps and joins.
    for (int k = 0; k < 2; ++k) {
      const double ox = x + w - 34 + k * 9;
      cairo_move_to(cr, ox, y + h / 2 - 7);
      cairo_line_to(cr, ox + 6, y + h / 2);
      cairo_line_to(cr, ox, y + h / 2 + 7);
    }
    cairo_stroke(cr);
  }
  return c;
}

// The two small link items above the column: 256 x 128, a pill in the middle.
CanvasPtr LinkItem(int which, bool lit) {
  auto c = NewCanvas(256, 128);
  cairo_t* cr = c->Cr();
  // The plate is 122 x 42 at (67, 43), and the icon circle's centre sits 19 px in from the plate's
  // left edge.
  const double x = 67, y = 43, w = 122, h = 42;
  ButtonPlate(*c, x, y, w, h, 21, pal::Amber, lit);
  const double ix = x + 19, iy = y + h / 2;
  // The icon in a small circle.
  cairo_arc(cr, ix, iy, 12.5, 0, 2 * M_PI);
  SetColour(cr, lit ? Rgba{1, 0.95, 0.8, 0.95} : WithAlpha(pal::Amber, 0.25));
  cairo_fill_preserve(cr);
  SetColour(cr, lit ? Rgba{1, 1, 1, 1} : WithAlpha(pal::Amber, 0.9));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  const Rgba ink = lit ? Rgb255(120, 60, 0) : Lighter(pal::Amber, 0.3);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // AddMenuPictures passes 7 + i / 2, so this is 7 for the first pair and 8 for the second. Any
  // value other than 7 draws the envelope.
  if (which == 7) {  // share: three linked dots
    // The three dots are linked by two strokes that meet at the left dot: top right to left, then
    // left to bottom right.
    const double pts[3][2] = {{ix - 6, iy}, {ix + 5, iy - 6}, {ix + 5, iy + 6}};
    cairo_move_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    cairo_stroke(cr);
    for (const auto& p : pts) {
      cairo_arc(cr, p[0], p[1], 2.8, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  } else {  // subscribe: an envelope
    // The envelope is a 16 x 11 rectangle with a V-shaped flap whose point is at iy + 1.
    cairo_rectangle(cr, ix - 8, iy - 5.5, 16, 11);
    cairo_move_to(cr, ix - 8, iy - 5.5);
    cairo_line_to(cr, ix, iy + 1);
    cairo_line_to(cr, ix + 8, iy - 5.5);
    cairo_stroke(cr);
  }
  TextLook look;
  look.fill = lit ? Rgba{1, 1, 1, 1} : Lighter(pal::Amber, 0.55);
  look.shadow = {0.1, 0.04, 0, 0.7};
  const char* l1 = which == 7 ? "Рассказать" : "Подписаться";
  const char* l2 = which == 7 ? "другу" : "на новости";
  // The style is fitted to the first line within w - 44 = 78 px. The second line reuses it, so
  // both lines share one size.
  const TextStyle st = Fit(cr, {Face::CondensedBold, 11.5}, l1, w - 44);
  // The text starts at x + 36, past the icon circle, which ends at x + 31.5. The two lines sit 7
  // px above and 8 px below the mid-line.
  DrawText(*c, st, l1, x + 36, iy - 7, Align::Left, look);
  DrawText(*c, st, l2, x + 36, iy + 8, Align::Left, look);
  return c;
}

// ---- Pointer ------------------------------------------------------------------------------------------------
// The pointer sprite is 256 texture pixels over 204.8 screen pixels, centred 2.5 px left of and 10 px below
// the pointer: the tip is at texture (128 + 2.5 * 1.25, 128 - 10 * 1.25) = (131.1, 115.5).
constexpr double kTipX = 131.1, kTipY = 115.5;

// The points are offsets from the tip. After new_sub_path there is no current point, so the first
// line_to acts as a move_to and the arrow becomes a separate closed polygon.
void ArrowPath(cairo_t* cr) {
  static constexpr double pts[][2] = {{0, 0}, {0, 31}, {7.5, 24.5}, {12.5, 35}, {17.5, 32.8}, {12.6, 22.6}, {22, 22.6}};
  cairo_new_sub_path(cr);
  for (const auto& p : pts) cairo_line_to(cr, kTipX + p[0], kTipY + p[1]);
  cairo_close_path(cr);
}

CanvasPtr CursorFrame(int k) {
  auto c = NewCanvas(256, 256);
  cairo_t* cr = c->Cr();
  // Eleven frames make one cycle. The glow strength 0.7 + 0.45 cos(phase) is strongest (1.15) at k
  // = 0 and drops to about 0.27 near the middle of the cycle.
  const double phase = 2 * M_PI * k / 11.0;
  Glow(*c, [&](cairo_t* t) {
    ArrowPath(t);
    cairo_set_line_width(t, 3);
    // stroke_preserve followed by fill gives the glow both a 3 px outline and the solid interior
    // as its source.
    cairo_stroke_preserve(t);
    cairo_fill(t);
  }, pal::Cyan, 10, 0.7 + 0.45 * std::cos(phase));
  cairo_save(cr);
  ArrowPath(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, Rgb255(4, 20, 44, 0.95));
  cairo_set_line_width(cr, 3.2);
  cairo_stroke_preserve(cr);
  FillLinear(cr, kTipX, kTipY, kTipX + 16, kTipY + 32, {{0, {1, 1, 1}}, {1, {0.35, 0.80, 1.0}}}, Cover::FillPreserve);
  // The clip to the arrow makes the shimmer's Cover::Paint light only the pointer's inside. The
  // restore below lifts the clip.
  cairo_clip(cr);
  // The shimmer: a bright band running from the tip to the tail over the eleven frames.
  const double t = -0.3 + 1.6 * k / 10.0;
  // The band's centre moves along (18, 36) per unit of t, starting from the tip.
  const double bx = kTipX + 18 * t, by = kTipY + 36 * t;
  FillLinear(cr, bx - 9, by + 4.5, bx + 9, by - 4.5,
             {{0, {1, 1, 1, 0}}, {0.5, {1, 1, 1, 0.95}}, {1, {1, 1, 1, 0}}}, Cover::Paint);
  cairo_restore(cr);
  // The thin light outline is drawn last, outside the clip, so it sits over both the fill and the
  // shimmer.
  cairo_save(cr);
  ArrowPath(cr);
  SetColour(cr, Rgb255(180, 240, 255, 0.9));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
  return c;
}

// ---- Digits -------------------------------------------------------------------------------------------------
CanvasPtr Digit(int d) {  // 40 x 56
  auto c = NewCanvas(40, 56);
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = pal::Cyan;
  look.glow = WithAlpha(pal::Cyan, 0.8);
  look.glowRadius = 6;
  look.outline = Rgb255(4, 30, 60, 0.9);
  look.outlineWidth = 1.4;
  // '0' + d gives one character, which is a digit only for d in 0..9; d = 7 gives "7". It is
  // centred in the 40 x 56 picture.
  DrawText(*c, {Face::SansBold, 44}, std::string(1, static_cast<char>('0' + d)), 20, 28, Align::Centre, look);
  return c;
}

// ---- Loading picture ----------------------------------------------------------------------------------------
CanvasPtr Loading() {
  CanvasPtr c = SpaceBackdrop(5, false);
  cairo_t* cr = c->Cr();
  // Darken the middle slightly so that the caption stands out.
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 50, 400, 300, 420);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.02, 0.35);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, 0.0);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  DrawLogo(*c, 400, 238, 68);
  TextLook look;
  look.fill = pal::Text;
  look.glow = WithAlpha(pal::Cyan, 0.6);
  look.glowRadius = 8;
  DrawText(*c, {Face::SansBold, 22, 5}, "ЗАГРУЗКА…", 400, 352, Align::Centre, look);
  // A progress bar, lit two thirds of the way.
  RoundedRect(cr, 250, 384, 300, 10, 5);
  SetColour(cr, Rgb255(10, 30, 60, 0.9));
  cairo_fill_preserve(cr);
  SetColour(cr, WithAlpha(pal::Cyan, 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Glow(*c, [&](cairo_t* t) {
    RoundedRect(t, 252, 386, 196, 6, 3);
    cairo_fill(t);
  }, pal::Cyan, 12, 1.5);
  // The gradient spans exactly 252..448, so it runs from dark to light across the lit part of the
  // bar.
  cairo_pattern_t* g = cairo_pattern_create_linear(252, 0, 448, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.0, 0.5, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 1.0, 1.0);
  cairo_set_source(cr, g);
  RoundedRect(cr, 252, 386, 196, 6, 3);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  TextLook hint;
  hint.fill = pal::TextDim;
  DrawText(*c, {Face::Sans, 14}, "Совет: значок на бонусе подскажет, что он даёт.", 400, 560, Align::Centre,
           hint);
  return c;
}

}  // namespace

void AddMenuPictures(PictureSet& set) {
  // The ornaments are drawn once here, before any pack is drawn. The lambdas below return these
  // finished canvases.
  const CanvasPtr ornaments[3] = {Ornament1(), Ornament2(), Ornament3()};
  PackDrawing background(assets::kBackgroundPack);
  for (int k = 0; k < 3; ++k) background.Draw(assets::kOrnaments[k], [&](int) { return ornaments[k]; });
  background.Draw(assets::kMenuBackdrop, [](int) { return MenuBackdrop(); });
  set.Pack(background);
  // Each item is a face and its glow, one after the other.
  PackDrawing items(assets::kMainMenuPack);
  // Picture i is the face when even and the lit face when odd; its name is kItemNames[i / 2]. For
  // example, i = 5 is the lit version of item 2.
  items.Draw(assets::kMainMenuItems, [](int i) { return MenuItem(kItemNames[i / 2], i % 2 == 1); });
  // Link pictures come in the same face/lit pairs, with i / 2 + 7 selecting share (7) or subscribe
  // (8).
  items.Draw(assets::kMainMenuLinks, [](int i) { return LinkItem(7 + i / 2, i % 2 == 1); });
  set.Pack(items);
  PackDrawing cursor(assets::kCursorPack);
  cursor.Draw(assets::kCursorPictures, [](int k) { return CursorFrame(k); });
  set.Pack(cursor);
  // The first pointer frame is also written as a separate PNG.
  set.Png("data/cursor.png", cursor.Picture(assets::kCursorPictures.First));
  PackDrawing digits(assets::kNumbersPack);
  // The picture index is used directly as the digit.
  digits.Draw(assets::kDigits, [](int d) { return Digit(d); });
  set.Pack(digits);
  set.Jpeg("data/loading.jpg", Loading(), 92);
}

// ---- The closing screen -------------------------------------------------------------------------------------
namespace {

struct Box {
  int x, y, w, h;
};
// Two link buttons side by side, the exit button centred under them with the countdown's ring at its right end.
constexpr Box kAboutNormal{170, 370, 220, 56}, kAboutHover{160, 360, 240, 76};
// Each hover box is the normal box grown by 10 px on every side, which leaves room for the lit
// glow.
constexpr Box kNewsNormal{410, 370, 220, 56}, kNewsHover{400, 360, 240, 76};
constexpr Box kExitNormal{290, 446, 220, 56}, kExitHover{280, 436, 240, 76};
// These work out to kCountX = 290 + 220 - 36 = 474 and kCountY = 446 + 28 + 5 = 479.
constexpr int kCountX = kExitNormal.x + kExitNormal.w - 36, kCountY = kExitNormal.y + kExitNormal.h / 2 + 5;
constexpr int kCountSeconds = 5, kCountSize = 12;

CanvasPtr ClosingBackground() {
  CanvasPtr c = SpaceBackdrop(11, true, false);
  cairo_t* cr = c->Cr();
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 260, 40, 400, 260, 430);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.03, 0.45);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.03, 0.0);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  DrawLogo(*c, 400, 150, 62);
  TextLook big;
  big.fill = {1, 1, 1, 1};
  big.fillBottom = Lighter(pal::Cyan, 0.3);
  big.glow = WithAlpha(pal::Cyan, 0.5);
  big.glowRadius = 10;
  DrawText(*c, {Face::SansBold, 30}, "Спасибо за игру!", 400, 250, Align::Centre, big);
  TextLook small;
  small.fill = pal::TextDim;
  DrawText(*c, {Face::Sans, 16}, "Возвращайтесь: новые рекорды ждут вас.", 400, 292, Align::Centre, small);
  GlassPanel(*c, 140, 345, 520, 176, 16, pal::Cyan, 0.5);
  return c;
}

// The canvas takes the picture box's size, and the plate is drawn at box minus picture. That
// offset is 0 for normal pictures and (10, 10) for hover ones, so the plate keeps its screen
// position in both.
CanvasPtr ClosingButton(const Box& box, const Box& picture, const std::string& label, int state) {
  // state: 0 normal, 1 lit, 2 waiting for the countdown
  auto c = NewCanvas(picture.w, picture.h);
  const double x = box.x - picture.x, y = box.y - picture.y;
  const Rgba accent = state == 2 ? Rgb255(90, 110, 130) : pal::Cyan;
  ButtonPlate(*c, x, y, box.w, box.h, 14, accent, state == 1);
  TextLook look;
  look.fill = state == 1 ? Rgba{1, 1, 1, 1} : (state == 2 ? Rgb255(150, 165, 180) : pal::Text);
  if (state == 1) {
    look.glow = WithAlpha(pal::Cyan, 0.8);
    look.glowRadius = 8;
  }
  // While waiting, the label centres at x + 88 instead of x + 110. This leaves the right end of
  // the plate for the countdown ring.
  const double textX = state == 2 ? x + (box.w - 44) / 2.0 : x + box.w / 2.0;
  DrawText(*c, {Face::SansBold, 22}, label, textX, y + box.h / 2.0, Align::Centre, look);
  if (state == 2) {
    // The ring the countdown number is printed in.
    cairo_t* cr = c->Cr();
    // For the exit button this gives (474 + 6 - 290, 479 - 5 - 446) = (190, 28). The radius-19
    // ring then spans x 171..209 and y 9..47, inside the 220 x 56 picture.
    const double rx = kCountX + 6 - picture.x, ry = kCountY - 5 - picture.y;
    cairo_arc(cr, rx, ry, 19, 0, 2 * M_PI);
    SetColour(cr, Rgb255(8, 20, 40, 0.9));
    cairo_fill_preserve(cr);
    SetColour(cr, WithAlpha(pal::Amber, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  return c;
}

// Writes one box as "x y w h" on its own line.
std::string BoxLine(const Box& b) {
  return std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " + std::to_string(b.h) +
         "\n";
}

}  // namespace

void AddClosingScreen(PictureSet& set) {
  set.Jpeg("wdata/closing.jpg", ClosingBackground(), 92);
  set.Png("wdata/about.png", ClosingButton(kAboutNormal, kAboutNormal, "Об игре", 0));
  set.Png("wdata/about_lit.png", ClosingButton(kAboutNormal, kAboutHover, "Об игре", 1));
  set.Png("wdata/news.png", ClosingButton(kNewsNormal, kNewsNormal, "Новости", 0));
  set.Png("wdata/news_lit.png", ClosingButton(kNewsNormal, kNewsHover, "Новости", 1));
  set.Png("wdata/exit.png", ClosingButton(kExitNormal, kExitNormal, "Выход", 0));
  set.Png("wdata/exit_lit.png", ClosingButton(kExitNormal, kExitHover, "Выход", 1));
  set.Png("wdata/exit_wait.png", ClosingButton(kExitNormal, kExitNormal, "Выход", 2));
  set.Text("wdata/about.txt",
           "Quorvane — бита, шар и космос\n"
           "\n"
           "Отбивайте шары битой, разбивайте блоки, ловите бонусы и успевайте до конца отсчёта.\n"
           "Управление: стрелки или мышь — двигать биту, пробел или щелчок — подача и выстрел,\n"
           "P — пауза, Esc — бросить игру, F12 — быстро спрятать игру (клавиши можно сменить в настройках).\n"
           "\n"
           "Все картинки, звуки и уровни игры созданы её собственным генератором.\n");
  // The link buttons open the game's own pages (written with the pages): every file named here must exist.
  std::string ini;
  // Three button blocks follow. Each gives its boxes, hover first, then its picture paths and, for
  // the link buttons, an html page. The exit block has three boxes and three pictures, one for
  // each state drawn above.
  ini += "3\n";
  ini += "wdata/closing.jpg\n";
  ini += BoxLine(kAboutHover) + BoxLine(kAboutNormal);
  ini += "wdata/about.png\nwdata/about_lit.png\nwdata/about.html\n";
  ini += BoxLine(kNewsHover) + BoxLine(kNewsNormal);
  ini += "wdata/news.png\nwdata/news_lit.png\nwdata/news.html\n";
  ini += BoxLine(kExitHover) + BoxLine(kExitNormal) + BoxLine(kExitNormal);
  ini += "wdata/exit.png\nwdata/exit_lit.png\nwdata/exit_wait.png\n";
  // The countdown's position is written as 474 479, the same kCountX and kCountY the waiting
  // picture uses to place its ring.
  ini += std::to_string(kCountX) + " " + std::to_string(kCountY) + "\n";
  ini += std::to_string(kCountSeconds) + "\n";
  ini += "255 190 80\n";
  ini += "TRUE\n" + std::to_string(kCountSize) + "\n";
  set.Text("wdata/config.ini", ini);
}

}  // namespace forge::pics
