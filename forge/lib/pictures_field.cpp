// The field of play: the background layers and still backgrounds, the body that crosses the sky, the HUD
// frame and the safety floor, and the pause, game-over and congratulations overlays.
#include <cmath>
#include <string>

#include "forge/lib/pictures_set.h"

namespace forge::pics {
using namespace art;

namespace {

// Splits a picture 1200 pixels tall into the two 800 x 600 pictures of a scrolling layer: the layer's first
// picture (on screen at the start) is the lower half, the second (one screen above it) the upper half, so that
// the band reads continuously downwards and wraps round.
std::pair<CanvasPtr, CanvasPtr> SplitLayer(const Canvas& tall) {
  auto lower = NewCanvas(800, 600), upper = NewCanvas(800, 600);
  upper->Paint(tall, 0, 0);
  lower->Paint(tall, 0, -600);
  return {lower, upper};
}

std::pair<CanvasPtr, CanvasPtr> SlowLayer() {
  Canvas tall(800, 1200);
  NebulaLook n;
  n.deepA = Rgb255(2, 4, 12);
  n.deepB = Rgb255(6, 4, 16);
  n.cloudA = Rgb255(16, 60, 100);
  n.cloudB = Rgb255(70, 24, 90);
  n.scale = 240;
  n.density = 0.7;
  n.periodY = 1200;
  n.seed = 61;
  PaintNebula(tall, n);
  Rng rng(62);
  StarField(tall, rng, 1100, 0, 0, 800, 1200, 0.3, 1.0, 0.7, true);
  StarField(tall, rng, 30, 0, 0, 800, 1200, 1.0, 2.0, 0.7, true);
  return SplitLayer(tall);
}

std::pair<CanvasPtr, CanvasPtr> FastLayer() {
  // Mostly transparent: a few bright near stars that rush past over the slow layer.
  Canvas tall(800, 1200);
  cairo_t* cr = tall.Cr();
  Rng rng(71);
  for (int i = 0; i < 70; ++i) {
    const double x = rng.Uniform() * 800, y = rng.Uniform() * 1200;
    const double r = 0.6 + 1.2 * std::pow(rng.Uniform(), 2);
    const double a = 0.45 + 0.5 * rng.Uniform();
    const double streak = 3 + 10 * rng.Uniform();
    for (int k = -1; k <= 1; ++k) {
      const double yy = y + k * 1200;
      if (yy < -40 || yy > 1240) continue;
      cairo_pattern_t* g = cairo_pattern_create_linear(0, yy - streak, 0, yy);
      cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.85, 1, 0);
      cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.95, 1, a * 0.6);
      cairo_set_source(cr, g);
      cairo_set_line_width(cr, r);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, x, yy - streak);
      cairo_line_to(cr, x, yy);
      cairo_stroke(cr);
      cairo_pattern_destroy(g);
      BrightStar(cr, x, yy, r * 0.8, {0.9, 0.95, 1, a}, r > 1.4);
    }
  }
  return SplitLayer(tall);
}

CanvasPtr Horizon() {  // a still background: a planet's rim at the bottom, the sky above
  auto c = NewCanvas(800, 600);
  NebulaLook n;
  n.deepA = Rgb255(2, 4, 14);
  n.deepB = Rgb255(8, 10, 28);
  n.cloudA = Rgb255(30, 50, 110);
  n.cloudB = Rgb255(40, 80, 100);
  n.scale = 300;
  n.density = 0.45;
  n.seed = 81;
  n.mask = [](double, double y) { return 1.0 - Smoothstep(200, 480, y) * 0.8; };
  PaintNebula(*c, n);
  Rng rng(82);
  StarField(*c, rng, 700, 0, 0, 800, 470, 0.3, 1.0, 0.75);
  StarField(*c, rng, 18, 0, 0, 800, 420, 1.0, 2.2, 0.8);
  PlanetLook p;
  p.cx = 400;
  p.cy = 1420;
  p.r = 960;
  p.light = Rgb255(70, 130, 150);
  p.dark = Rgb255(10, 28, 50);
  p.atmosphere = Rgb255(100, 200, 255, 1.0);
  p.atmosphereWidth = 0.018;
  p.lightX = 0.1;
  p.lightY = -1.0;
  p.bandFreq = 30;
  p.seed = 83;
  PaintPlanet(*c, p);
  // Darken the lower part of the surface so that the bat stands out against it.
  cairo_t* cr = c->Cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 470, 0, 600);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0.02, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.02, 0.65);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 440, 800, 160);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

CanvasPtr Nebula() {  // a still background: a bright nebula round a young star the asteroids orbit
  auto c = NewCanvas(800, 600);
  NebulaLook n;
  n.deepA = Rgb255(4, 3, 12);
  n.deepB = Rgb255(10, 4, 18);
  n.cloudA = Rgb255(110, 30, 100);
  n.cloudB = Rgb255(20, 100, 120);
  n.scale = 230;
  n.density = 0.75;
  n.seed = 91;
  n.mask = [](double x, double y) {
    const double d = std::hypot(x - 350, y - 350);
    return 0.35 + 0.65 * std::exp(-d / 330);
  };
  PaintNebula(*c, n);
  Rng rng(92);
  StarField(*c, rng, 800, 0, 0, 800, 600, 0.3, 1.0, 0.7);
  StarField(*c, rng, 20, 0, 0, 800, 600, 1.0, 2.2, 0.75);
  cairo_t* cr = c->Cr();
  // A faint disc of dust round the star, tilted like the orbits.
  cairo_save(cr);
  cairo_translate(cr, 350, 350);
  cairo_rotate(cr, -M_PI / 4);
  cairo_scale(cr, 1.0, 0.32);
  cairo_pattern_t* disc = cairo_pattern_create_radial(0, 0, 10, 0, 0, 210);
  cairo_pattern_add_color_stop_rgba(disc, 0, 1, 0.8, 0.6, 0.35);
  cairo_pattern_add_color_stop_rgba(disc, 0.5, 0.8, 0.4, 0.6, 0.12);
  cairo_pattern_add_color_stop_rgba(disc, 1, 0.5, 0.2, 0.6, 0);
  FillDisc(cr, disc, 0, 0, 210);
  cairo_restore(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(350, 350, 0, 350, 350, 90);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.85, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 0.12, 1, 0.75, 0.5, 0.5);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.8, 0.3, 0.5, 0);
  FillDisc(cr, glow, 350, 350, 90);
  BrightStar(cr, 350, 350, 3.5, {1, 0.92, 0.8, 1}, true);
  return c;
}

CanvasPtr ArcBody() {  // 153 x 153: a glowing amber world that crosses the sky as the clock runs
  auto c = NewCanvas(153, 153);
  cairo_t* cr = c->Cr();
  cairo_pattern_t* corona = cairo_pattern_create_radial(76.5, 76.5, 50, 76.5, 76.5, 76);
  cairo_pattern_add_color_stop_rgba(corona, 0, 1, 0.7, 0.3, 0.45);
  cairo_pattern_add_color_stop_rgba(corona, 0.4, 1, 0.5, 0.15, 0.15);
  cairo_pattern_add_color_stop_rgba(corona, 1, 1, 0.4, 0.1, 0);
  cairo_set_source(cr, corona);
  cairo_paint(cr);
  cairo_pattern_destroy(corona);
  PlanetLook p;
  p.cx = 76.5;
  p.cy = 76.5;
  p.r = 52;
  p.light = Rgb255(255, 200, 110);
  p.dark = Rgb255(150, 50, 20);
  p.atmosphere = Rgb255(255, 190, 100, 0.9);
  p.atmosphereWidth = 0.07;
  p.lightX = -0.3;
  p.lightY = 0.35;
  p.bandFreq = 5;
  p.turbulence = 0.9;
  p.seed = 101;
  PaintPlanet(*c, p);
  return c;
}

// ---- HUD ------------------------------------------------------------------------------------------------------
// The frame is 802 pixels wide over the 800 of the screen (one pixel hangs over each side): screen x = picture x - 1.
// The numbers are printed by the game; the frame gives them labels and slots without covering them.
CanvasPtr Hud() {
  auto c = NewCanvas(802, 600);
  cairo_t* cr = c->Cr();
  const double barH = 26;
  // The top bar: dark glass, thin and see-through.
  cairo_rectangle(cr, 0, 0, 802, barH);
  FillLinear(cr, 0, 0, 0, barH, {{0, {0.02, 0.06, 0.14, 0.66}}, {1, {0.02, 0.08, 0.18, 0.32}}});
  Glow(*c, [&](cairo_t* t) {
    cairo_rectangle(t, 0, barH - 1, 802, 2);
    cairo_fill(t);
  }, pal::Cyan, 8, 0.7);
  cairo_rectangle(cr, 0, barH - 1, 802, 1.2);
  SetColour(cr, WithAlpha(Lighter(pal::Cyan, 0.3), 0.85));
  cairo_fill(cr);
  // Slots behind the numbers (picture x = screen x + 1).
  struct Slot {
    double x, w;
  };
  constexpr Slot kSlots[] = {{74, 40}, {172, 86}, {465, 122}, {752, 46}};
  for (const Slot& s : kSlots) {
    RoundedRect(cr, s.x, 4, s.w, barH - 8, 4);
    SetColour(cr, Rgb255(0, 8, 20, 0.55));
    cairo_fill_preserve(cr);
    SetColour(cr, WithAlpha(pal::Cyan, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Separators.
  for (double x : {140.0, 272.0, 680.0}) {
    cairo_move_to(cr, x, 6);
    cairo_line_to(cr, x, barH - 6);
  }
  SetColour(cr, WithAlpha(pal::Cyan, 0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextLook label;
  label.fill = WithAlpha(pal::TextDim, 0.95);
  label.shadow = {0, 0, 0, 0.8};
  label.shadowOffset = 1;
  const TextStyle small{Face::SansBold, 9.5, 1.0};
  DrawText(*c, small, "ЖИЗНИ", 70, 15, Align::Right, label);
  DrawText(*c, small, "ВРЕМЯ", 168, 15, Align::Right, label);
  DrawText(*c, small, "ОЧКИ", 459, 15, Align::Right, label);
  DrawText(*c, small, "УРОВЕНЬ", 748, 15, Align::Right, label);
  // A small heart before the lives and a clock face before the time.
  cairo_save(cr);
  cairo_translate(cr, 14, 15);
  cairo_move_to(cr, 0, 5);
  cairo_curve_to(cr, -8, 0, -5, -7, 0, -3);
  cairo_curve_to(cr, 5, -7, 8, 0, 0, 5);
  SetColour(cr, Rgb255(255, 90, 120, 0.9));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, 112, 15, 5.5, 0, 2 * M_PI);
  SetColour(cr, WithAlpha(pal::Cyan, 0.9));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_move_to(cr, 112, 15);
  cairo_line_to(cr, 112, 11.5);
  cairo_move_to(cr, 112, 15);
  cairo_line_to(cr, 114.5, 16.5);
  cairo_stroke(cr);
  // Side rails and a hairline along the bottom.
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 0 : 797;
    cairo_rectangle(cr, x, barH, 5, 600 - barH);
    FillLinear(cr, x, 0, x + 5, 0,
               {{side == 0 ? 0.0 : 1.0, {0.15, 0.2, 0.3, 0.9}}, {side == 0 ? 1.0 : 0.0, {0.45, 0.55, 0.7, 0.6}}});
    Glow(*c, [&](cairo_t* t) {
      cairo_rectangle(t, side == 0 ? 4.5 : 796.5, barH, 1, 600 - barH);
      cairo_fill(t);
    }, pal::Cyan, 6, 0.6);
    cairo_rectangle(cr, side == 0 ? 4.5 : 796.5, barH, 1, 600 - barH);
    SetColour(cr, WithAlpha(pal::Cyan, 0.7));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 598.5, 802, 1.5);
  SetColour(cr, WithAlpha(pal::Cyan, 0.5));
  cairo_fill(cr);
  // Labels for the ball speed and the missiles, in the bottom-left corner.
  TextLook faint = label;
  faint.fill = WithAlpha(pal::TextDim, 0.8);
  const TextStyle tiny{Face::SansBold, 8.5, 0.8};
  DrawText(*c, tiny, "СКОРОСТЬ", 70, 566, Align::Right, faint);
  DrawText(*c, tiny, "РАКЕТЫ", 70, 587, Align::Right, faint);
  return c;
}

CanvasPtr Floor() {  // 802 x 22: the safety floor, a force field between two emitters
  auto c = NewCanvas(802, 22);
  cairo_t* cr = c->Cr();
  Glow(*c, [&](cairo_t* t) {
    cairo_rectangle(t, 12, 9, 778, 4);
    cairo_fill(t);
  }, pal::Cyan, 10, 1.4);
  cairo_rectangle(cr, 12, 5, 778, 12);
  FillLinear(cr, 0, 5, 0, 17, {{0, {0.3, 0.8, 1, 0.0}}, {0.5, {0.75, 0.97, 1, 0.85}}, {1, {0.3, 0.8, 1, 0.0}}});
  // Hexagon cells faintly across the field.
  cairo_set_line_width(cr, 0.8);
  for (double x = 14; x < 790; x += 12) {
    const double y = 11 + ((static_cast<int>(x) / 12) % 2 == 0 ? -2.5 : 2.5);
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3;
      cairo_line_to(cr, x + std::cos(a) * 4, y + std::sin(a) * 4);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
  }
  cairo_set_source_rgba(cr, 0.8, 1, 1, 0.35);
  cairo_stroke(cr);
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 0 : 786;
    RoundedRect(cr, x, 2, 16, 18, 3);
    FillLinear(cr, 0, 2, 0, 20, {{0, {0.8, 0.85, 0.9}}, {1, {0.2, 0.22, 0.3}}});
    cairo_arc(cr, x + 8, 11, 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.8, 1, 1);
    cairo_fill(cr);
  }
  return c;
}

// ---- Overlays -------------------------------------------------------------------------------------------------
CanvasPtr Overlay(const std::string& title, const std::string& line, Rgba accent, double veil) {
  auto c = NewCanvas(800, 600);
  cairo_t* cr = c->Cr();
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 80, 400, 300, 520);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.02, veil * 0.6);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, veil);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  GlassPanel(*c, 190, 230, 420, 140, 18, accent, 0.9);
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = Lighter(accent, 0.35);
  look.glow = WithAlpha(accent, 0.9);
  look.glowRadius = 14;
  look.glowStrength = 1.3;
  look.outline = {0.05, 0.02, 0.02, 0.7};
  look.outlineWidth = 1.5;
  const TextStyle big = Fit(cr, {Face::SansBold, 42, 3}, title, 390);
  DrawText(*c, big, title, 400, line.empty() ? 300 : 287, Align::Centre, look);
  if (!line.empty()) {
    TextLook small;
    small.fill = pal::Text;
    DrawText(*c, {Face::Sans, 15}, line, 400, 336, Align::Centre, small);
  }
  return c;
}

CanvasPtr Congratulations() {
  CanvasPtr c = Overlay("ПОЗДРАВЛЯЕМ!", "Вы прошли все уровни!", Rgb255(255, 200, 60), 0.35);
  cairo_t* cr = c->Cr();
  Rng rng(121);
  for (int i = 0; i < 28; ++i) {
    const double a = rng.Range(0, 2 * M_PI), d = rng.Range(240, 330);
    const double x = 400 + std::cos(a) * d, y = 300 + std::sin(a) * d * 0.62;
    const Rgba col = i % 3 == 0 ? Rgb255(255, 220, 90) : (i % 3 == 1 ? Rgb255(120, 230, 255) : Rgb255(255, 140, 200));
    Star(cr, x, y, rng.Range(4, 9), rng.Range(1.5, 3), 5, rng.Range(0, 1));
    SetColour(cr, WithAlpha(col, 0.9));
    cairo_fill(cr);
  }
  return c;
}

CanvasPtr Splash() {  // a soft white-blue flash, shown at low alpha over everything
  auto c = NewCanvas(800, 600);
  cairo_t* cr = c->Cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(400, 300, 0, 400, 300, 500);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 0.6, 0.85, 1, 0.4);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.5, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  return c;
}

}  // namespace

void AddFieldPictures(PictureSet& set) {
  auto [slowA, slowB] = SlowLayer();
  auto [fastA, fastB] = FastLayer();
  // The slow layer's two pictures, the fast layer's two, then the two still backgrounds.
  PackDrawing back(assets::kGameBackPack);
  back.Draw(assets::kPlayBackgrounds, [&](int i) {
    const CanvasPtr layers[4] = {slowA, slowB, fastA, fastB};
    return i < 4 ? layers[i] : i == 4 ? Horizon() : Nebula();
  });
  back.Draw(assets::kSkyBody, [](int) { return ArcBody(); });
  set.Pack(back);
  PackDrawing frame(assets::kInterfacePack);
  frame.Draw(assets::kHudFrame, [](int) { return Hud(); });
  frame.Draw(assets::kSafetyFloor, [](int) { return Floor(); });
  set.Pack(frame);
  set.Png("data/Pause.png", Overlay("ПАУЗА", "P — продолжить,  Esc — бросить игру", pal::Cyan, 0.3));
  set.Png("data/GameOver.png", Overlay("ИГРА ОКОНЧЕНА", "", Rgb255(255, 80, 50), 0.4));
  set.Png("data/Congratulations.png", Congratulations());
  set.Png("data/splash.png", Splash());
}

}  // namespace forge::pics
