// The sixteen bonus capsules and their names.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

namespace {

// ---- Bonus capsules -----------------------------------------------------------------------------------------
struct BonusLook {
  // The capsule colour; its gradient and normal glow derive from it.
  Rgba hue;
  // When set, DrawBonus uses a red glow and a thicker red rim in place of the hue-based ones.
  bool bad;
};
// DrawBonus reads entry kind - 1, so kinds run from 1 to 16.
constexpr BonusLook kBonusLooks[16] = {
    {Rgb255(60, 150, 255), false},  {Rgb255(40, 200, 90), false},  {Rgb255(230, 50, 50), true},
    {Rgb255(255, 140, 20), false},  {Rgb255(150, 90, 255), false}, {Rgb255(255, 80, 160), false},
    {Rgb255(200, 30, 40), true},    {Rgb255(255, 180, 30), false}, {Rgb255(150, 165, 190), false},
    {Rgb255(120, 220, 40), false},  {Rgb255(20, 200, 200), false}, {Rgb255(220, 40, 60), true},
    {Rgb255(240, 200, 50), false},  {Rgb255(255, 215, 0), false},  {Rgb255(50, 210, 255), false},
    {Rgb255(90, 110, 255), false}};

// Builds the path only; the caller fills it. The point is at cy + 0.9s and the top notch at cy -
// 0.35s.
void Heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

// The symbol of each kind, drawn in white around (cx, cy) within about 30 x 20 pixels.
void BonusSymbol(Canvas& canvas, int kind, double cx, double cy) {
  // The state saved here is restored at the end, so the white source, the round caps and any
  // operator change stay inside the symbol.
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Draws white text with a thin dark outline and zero shadow alpha, centred on (cx, cy), with the
  // size passed through Fit with 34.
  auto text = [&](const std::string& t, double size) {
    TextLook look;
    look.fill = {1, 1, 1, 1};
    look.outline = {0, 0, 0, 0.55};
    look.outlineWidth = 1.2;
    look.shadow.a = 0;
    DrawText(canvas, Fit(cr, {Face::CondensedBold, size}, t, 34), t, cx, cy, Align::Centre, look);
  };
  // outward puts the arrow tips at 16 px from the centre and the tails at 9 px; inward swaps them.
  // back sets the barbs 4 px behind the tip: outward on the right, the tip is at cx+16 and the
  // barbs at cx+12.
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
  // The dial arc runs from 1.05 pi to 1.95 pi, which is the upper half in cairo's y-down angles.
  // The needle points to 1.78 pi, up-right, when fast, and to 1.22 pi, up-left, otherwise.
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
  // A kind outside 1-16 matches no case and leaves the symbol blank.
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
      // The CLEAR operator cuts a transparent zigzag through the filled heart. OVER is set back at
      // once so that later drawing composites normally.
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
      // The fins are added to the body's path so that one fill draws all three.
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
      // The spine is grey-blue so that it shows on the white shield.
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
      // The arc from pi to 2 pi is the upper half, a dome on the craft.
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

}  // namespace

const char* const kBonusNames[16] = {"Ещё два шара",     "Бита длиннее",    "Бита короче",  "Шары быстрее",
                                     "Шары медленнее",   "Лишняя жизнь",    "Минус жизнь",  "Пушка: 12 ракет",
                                     "Броня для шаров",  "Липкая бита",     "+15 секунд",   "−15 секунд",
                                     "+100 очков",       "+500 очков",      "Дрон-помощник", "Защитное поле"};

// A glass capsule rolling as it falls: light bands scroll round it over the eight frames, the rim pulses.
CanvasPtr DrawBonus(int kind, int frame) {
  // The capsule picture is 63 x 49. The phase advances 2 pi / 8 per frame, so frames 0-7 make one
  // cycle and frame 8 would repeat frame 0.
  auto c = NewCanvas(63, 49);
  cairo_t* cr = c->Cr();
  const BonusLook& look = kBonusLooks[kind - 1];
  const double x = 4.5, y = 8.5, w = 54, h = 32;
  const double phase = frame * 2 * M_PI / 8;
  // The glow strength is 0.75 + 0.35 cos(phase): 1.1 at frame 0 and 0.4 at frame 4, which makes
  // the rim pulse.
  Glow(*c, [&](cairo_t* t) {
    RoundedRect(t, x, y, w, h, h / 2);
    cairo_fill(t);
  }, look.bad ? Rgb255(255, 40, 30) : Lighter(look.hue, 0.2), 8, 0.75 + 0.35 * std::cos(phase));
  // A radius of h/2 makes the capsule a full pill shape.
  RoundedRect(cr, x, y, w, h, h / 2);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgba top = Lighter(look.hue, 0.45), mid = look.hue, bottom = Darker(look.hue, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  // fill_preserve keeps the pill path so that the clip after it confines the bands, caps, shine
  // and gloss to the capsule; the matching restore comes after the gloss.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  // Rolling bands: two dark stripes that move down and round.
  for (int b = 0; b < 2; ++b) {
    // The two bands are half a cycle apart. Each band's centre moves from y-6 to y+h+6, so it
    // enters and leaves outside the pill, and its thickness and alpha peak at p 0.5. At frame 2
    // for b 0, p is 0.25, by is 13.5 and thick is about 5.1.
    const double p = std::fmod(frame / 8.0 + b * 0.5, 1.0);
    const double by = y - 6 + p * (h + 12);
    const double thick = 3 + 3 * std::sin(p * M_PI);
    cairo_rectangle(cr, x, by - thick / 2, w, thick);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16 * std::sin(p * M_PI));
    cairo_fill(cr);
  }
  // End caps in metal.
  for (int side = 0; side < 2; ++side) {
    // The 9 px metal caps at each end are rounded by the pill clip.
    const double ex = side == 0 ? x : x + w - 9;
    cairo_rectangle(cr, ex, y, 9, h);
    FillLinear(cr, 0, y, 0, y + h, {{0, {0.95, 0.96, 1.0}}, {0.5, {0.55, 0.58, 0.65}}, {1, {0.18, 0.2, 0.25}}});
  }
  // A moving shine.
  const double sx = x + 8 + (w - 16) * (0.5 + 0.5 * std::sin(phase));
  // The shine centre sx swings between x+8 and x+w-8 as sin(phase) changes, 12 px wide with its
  // peak in the middle.
  FillLinear(cr, sx - 6, 0, sx + 6, 0, {{0, {1, 1, 1, 0}}, {0.5, {1, 1, 1, 0.35}}, {1, {1, 1, 1, 0}}}, Cover::Paint);
  // Gloss.
  RoundedRect(cr, x + 5, y + 2, w - 10, h * 0.38, h * 0.19);
  // The gloss covers the upper 38% of the capsule, inset 5 px at the sides.
  FillLinear(cr, 0, y + 2, 0, y + 2 + h * 0.38, {{0, {1, 1, 1, 0.6}}, {1, {1, 1, 1, 0.05}}});
  cairo_restore(cr);
  // The rim is inset half a pixel; bad capsules get a red 1.6 px rim.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, h / 2);
  SetColour(cr, look.bad ? Rgb255(255, 90, 80) : Darker(look.hue, 0.65));
  cairo_set_line_width(cr, look.bad ? 1.6 : 1.0);
  cairo_stroke(cr);
  // The symbol, with a dark halo so that it reads on any colour.
  Canvas sym(63, 49);
  // The symbol is drawn on its own canvas of the same size, centred at (31.5, 24.5), so that its
  // shape can serve as a mask.
  BonusSymbol(sym, kind, 31.5, 24.5);
  // The symbol surface masks a dark glow to form the halo, and the white symbol is then painted
  // over it.
  Glow(*c, [&](cairo_t* t) {
    cairo_mask_surface(t, sym.Surface(), 0, 0);
  }, {0, 0.02, 0.08, 0.8}, 4, 1.6);
  c->Paint(sym, 0, 0);
  return c;
}

}  // namespace forge::pics
