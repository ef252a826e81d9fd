// The menu panels: options (two pages, tabs, choices, sliders, key rows), records, name entry, help, the
// yes/no dialog, and the six help pages.
#include <cmath>
#include <string>
#include <vector>

#include "forge/lib/pictures_set.h"
#include "menus/key_fields.h"

namespace forge::pics {
using namespace art;

namespace {

// The look shared by option labels, key-row labels and tab captions: the normal text colour over a
// dark, 70% opaque shadow, with the other TextLook fields left at their defaults. Tab overrides
// only the fill.
TextLook LabelLook() {
  TextLook look;
  look.fill = pal::Text;
  look.shadow = {0, 0, 0.05, 0.7};
  return look;
}

// A 500 x 400 panel frame: glass from (x, y) to the picture's edges with a margin.
CanvasPtr PanelFrame(int w, int h, double top, bool solid = false) {
  // The panel runs from x 8 to w - 8 and from y top to h - 8. For example, 500 x 400 with top 8
  // gives a 484 x 384 shape with corner cut 22. The dark fill is drawn before the glass so that
  // the glass edge lies over it.
  auto c = NewCanvas(w, h);
  if (solid) {
    // Frames shown over the field are nearly opaque, so that nothing behind them shows through.
    CutRect(c->Cr(), 8, top, w - 16, h - top - 8, 22);
    SetColour(c->Cr(), WithAlpha(pal::Ink, 0.8));
    cairo_fill(c->Cr());
  }
  GlassPanel(*c, 8, top, w - 16, h - top - 8, 22, pal::Cyan, 0.7);
  return c;
}

CanvasPtr TitlePlate(const std::string& title) {  // 400 x 100: the title over a panel
  auto c = NewCanvas(400, 100);
  cairo_t* cr = c->Cr();
  const TextStyle style{Face::SansBold, 28, 4};
  // The plate's width follows the title: its text width plus 35 px on each side, centred on x 200.
  // A 200 px title gives a 270 px plate from x 65 to x 335.
  const double tw = TextWidth(cr, style, title);
  const double pw = tw + 70;
  // Save and restore keep the plate's path and line width from carrying over into the wings and
  // the text drawn after it.
  cairo_save(cr);
  CutRect(cr, 200 - pw / 2, 30, pw, 40, 12);
  // FillPreserve keeps the cut outline as the current path, so the stroke below traces the same
  // shape as the fill.
  FillLinear(cr, 0, 30, 0, 70, {{0, {0.05, 0.22, 0.36, 0.92}}, {1, {0.02, 0.08, 0.18, 0.92}}}, Cover::FillPreserve);
  SetColour(cr, WithAlpha(pal::Cyan, 0.85));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Wings of light on both sides.
  for (int side = -1; side <= 1; side += 2) {
    // side is -1 for the left wing and +1 for the right. Each wing starts 6 px outside the plate
    // edge and runs 54 px outward, fading from alpha 0.9 at the plate to 0 at its tip.
    const double x0 = 200 + side * (pw / 2 + 6), x1 = 200 + side * (pw / 2 + 60);
    cairo_pattern_t* l = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(l, 0, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0.9);
    cairo_pattern_add_color_stop_rgba(l, 1, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
    cairo_set_source(cr, l);
    // On the left wing x1 is less than x0, so min and abs turn the span into a positive-width
    // rectangle. The 2 px strip at y 49 to 51 crosses the plate's middle, since the plate spans y
    // 30 to 70.
    cairo_rectangle(cr, std::min(x0, x1), 49, std::abs(x1 - x0), 2);
    cairo_fill(cr);
    // A new gradient is created on each pass, so each one is destroyed before the next side.
    cairo_pattern_destroy(l);
  }
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = Lighter(pal::Cyan, 0.4);
  look.glow = WithAlpha(pal::Cyan, 0.8);
  look.glowRadius = 10;
  DrawText(*c, style, title, 200, 50, Align::Centre, look);
  return c;
}

// A button picture of size (w, h) whose visible plate (bw x bh) sits at the centre plus (dx, dy).
CanvasPtr Button(int w, int h, double bw, double bh, const std::string& label, bool lit, Rgba accent = pal::Cyan,
                 double dx = 0, double dy = 0, int arrow = 0) {
  auto c = NewCanvas(w, h);
  cairo_t* cr = c->Cr();
  // This is the top-left corner of the plate, placed so that the plate's centre is the canvas
  // centre moved by (dx, dy). With w 200, bw 86 and dx 50, x = 100 - 43 + 50 = 107.
  const double x = w / 2.0 - bw / 2 + dx, y = h / 2.0 - bh / 2 + dy;
  // A corner radius of half the height rounds the short ends fully into a pill.
  ButtonPlate(*c, x, y, bw, bh, bh / 2, accent, lit);
  TextLook look;
  look.fill = lit ? Rgba{1, 1, 1, 1} : pal::Text;
  look.shadow = {0, 0, 0.05, lit ? 0.8 : 0.6};
  if (lit) {
    look.glow = WithAlpha(Lighter(accent, 0.3), 0.8);
    look.glowRadius = 8;
  }
  // The font size is capped at 19 and at 46% of the plate height (18.4 for a 40 px plate). The
  // width handed to Fit leaves 14 px on each side, and 18 px more when an arrow takes room.
  const TextStyle style = Fit(cr, {Face::SansBold, std::min(19.0, bh * 0.46)}, label, bw - 28 - (arrow ? 18 : 0));
  const double tw = TextWidth(cr, style, label);
  double tx = x + bw / 2;
  if (arrow != 0) {
    // A triangle before (arrow < 0) or after (arrow > 0) the label.
    const double gap = 8, tri = 9;
    // The label, the gap and the triangle are centred together in the plate. For tw 60 on a plate
    // centred at 100, total is 77 and left is 61.5. With arrow < 0 the triangle spans 61.5 to 70.5
    // and the label centre is 108.5. With arrow > 0 the label centre is 91.5 and the triangle
    // starts at 129.5.
    const double total = tw + gap + tri;
    const double left = x + bw / 2 - total / 2;
    const double ax = arrow < 0 ? left : left + tw + gap;
    tx = arrow < 0 ? left + tri + gap + tw / 2 : left + tw / 2;
    const double ay = y + bh / 2;
    // The left arrow has its tip at ax and its base at ax + tri. The right arrow is mirrored, with
    // its tip at ax + tri.
    if (arrow < 0) {
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, ax + tri, ay - 6);
      cairo_line_to(cr, ax + tri, ay + 6);
    } else {
      cairo_move_to(cr, ax + tri, ay);
      cairo_line_to(cr, ax, ay - 6);
      cairo_line_to(cr, ax, ay + 6);
    }
    cairo_close_path(cr);
    SetColour(cr, lit ? Rgba{1, 1, 1, 1} : Lighter(accent, 0.3));
    cairo_fill(cr);
  }
  DrawText(*c, style, label, tx, y + bh / 2, Align::Centre, look);
  return c;
}

// A cyan highlight band of bw x bh, centred vertically and shifted dx from the horizontal centre.
CanvasPtr Band(int w, int h, double bw, double bh, double dx = 0) {
  auto c = NewCanvas(w, h);
  HighlightBand(*c, w / 2.0 + dx, h / 2.0, bw, bh, pal::Cyan);
  return c;
}

// ---- Options ------------------------------------------------------------------------------------------------
CanvasPtr OptionsFrame() {
  CanvasPtr c = PanelFrame(500, 400, 8);
  cairo_t* cr = c->Cr();
  // A rule under the tab row (tabs are centred 61 px below the frame's top).
  cairo_pattern_t* l = cairo_pattern_create_linear(30, 0, 470, 0);
  cairo_pattern_add_color_stop_rgba(l, 0, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_pattern_add_color_stop_rgba(l, 0.5, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0.6);
  cairo_pattern_add_color_stop_rgba(l, 1, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_set_source(cr, l);
  // A 1.2 px rule at y 86 runs from x 30 to x 470. The gradient is transparent at both ends and
  // reaches 0.6 alpha in the middle.
  cairo_rectangle(cr, 30, 86, 440, 1.2);
  cairo_fill(cr);
  cairo_pattern_destroy(l);
  return c;
}

// Draws a slider track from x0 to x1 at height y. The dark rounded groove reaches 4 px beyond each
// end. Inside it, a gradient wedge grows from nothing at x0 to 3 px tall at x1.
void Slider(Canvas& c, double x0, double x1, double y) {
  cairo_t* cr = c.Cr();
  RoundedRect(cr, x0 - 4, y - 3.5, x1 - x0 + 8, 7, 3.5);
  SetColour(cr, Rgb255(2, 10, 24, 0.9));
  cairo_fill_preserve(cr);
  SetColour(cr, WithAlpha(pal::Cyan, 0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, pal::CyanDeep.r, pal::CyanDeep.g, pal::CyanDeep.b, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0.7);
  cairo_set_source(cr, g);
  cairo_move_to(cr, x0, y + 1.5);
  cairo_line_to(cr, x1, y - 1.5);
  cairo_line_to(cr, x1, y + 1.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // This gives eleven ticks dividing the track into tenths; for 150 to 430 they are 28 px apart.
  // Ticks 0, 5 and 10 reach y + 11, and the others stop at y + 8.5.
  for (int k = 0; k <= 10; ++k) {
    const double x = x0 + (x1 - x0) * k / 10.0;
    cairo_move_to(cr, x, y + 6);
    cairo_line_to(cr, x, y + (k % 5 == 0 ? 11 : 8.5));
  }
  // All ticks are added to one path and stroked together with a single colour.
  SetColour(cr, WithAlpha(pal::Cyan, 0.5));
  cairo_stroke(cr);
}

// Page 1 (placed at screen 330, 170): the display mode row and the two volume sliders.
CanvasPtr OptionsPage1() {
  auto c = NewCanvas(500, 400);
  const TextLook look = LabelLook();
  const TextStyle style{Face::SansBold, 16};
  // The music and sound labels use the same y values (213 and 262) as the sliders below, so each
  // label sits level with its track.
  DrawText(*c, style, "Экран", 40, 130, Align::Left, look);
  DrawText(*c, style, "Музыка", 40, 213, Align::Left, look);
  DrawText(*c, style, "Звуки", 40, 262, Align::Left, look);
  Slider(*c, 150, 430, 213);
  Slider(*c, 150, 430, 262);
  TextLook hint;
  hint.fill = pal::TextDim;
  DrawText(*c, {Face::Sans, 12}, "↑ ↓ выбор строки,  ← → изменить", 235, 352, Align::Centre, hint);
  return c;
}

// Page 2 (placed at screen 327, 160): the four key rows; the game prints each key's name in its box.
CanvasPtr OptionsPage2() {
  auto c = NewCanvas(500, 400);
  cairo_t* cr = c->Cr();
  const TextLook look = LabelLook();
  const TextStyle style{Face::SansBold, 15};
  // The four labels in kRows are indexed together with key_fields::kRowY, so that array must hold
  // at least four rows.
  constexpr const char* kRows[4] = {"Влево", "Вправо", "Огонь", "Спрятать игру"};
  using namespace key_fields;
  for (int i = 0; i < 4; ++i) {
    DrawText(*c, style, kRows[i], 45, kRowY[i], Align::Left, look);
    // Every box takes its size and centre from key_fields. Moving or resizing the boxes therefore
    // means changing those constants, not this loop.
    RoundedRect(cr, kCentreX - kWidth / 2, kRowY[i] - kHeight / 2, kWidth, kHeight, 6);
    SetColour(cr, Rgb255(2, 10, 24, 0.85));
    cairo_fill_preserve(cr);
    SetColour(cr, WithAlpha(pal::Cyan, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  TextLook hint;
  hint.fill = pal::TextDim;
  DrawText(*c, {Face::Sans, 12}, "Enter — назначить клавишу,  Esc — отмена", 240, 372, Align::Centre, hint);
  return c;
}

CanvasPtr Tab(const std::string& label, int state) {  // 300 x 200; state 0 face, 1 glow (focus), 2 the open page
  auto c = NewCanvas(300, 200);
  cairo_t* cr = c->Cr();
  // The 176 x 36 plate is centred in the 300 x 200 picture (62 + 88 = 150, 82 + 18 = 100), and the
  // label is drawn at that same centre.
  const double x = 62, y = 82, w = 176, h = 36;
  // State 1 reuses the lit button plate. Every other state draws its own gradient, and any value
  // other than 1 or 2 gets the dim face gradient. Only state 0 gets a dim label.
  if (state == 1) {
    ButtonPlate(*c, x, y, w, h, 10, pal::Cyan, true);
  } else {
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, 10);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    if (state == 2) {
      cairo_pattern_add_color_stop_rgba(g, 0, 0.10, 0.45, 0.65, 0.95);
      cairo_pattern_add_color_stop_rgba(g, 1, 0.03, 0.18, 0.32, 0.95);
    } else {
      cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.14, 0.26, 0.7);
      cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.06, 0.14, 0.7);
    }
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, WithAlpha(pal::Cyan, state == 2 ? 0.9 : 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (state == 2) {
      // The open tab gets an underline: a bar inset 14 px from each side at the plate's bottom
      // edge. The bar is glowed at 3 px first and then drawn crisply at 2.5 px on top.
      Glow(*c, [&](cairo_t* t) {
        cairo_rectangle(t, x + 14, y + h - 3, w - 28, 3);
        cairo_fill(t);
      }, pal::Cyan, 8, 1.2);
      cairo_rectangle(cr, x + 14, y + h - 3, w - 28, 2.5);
      SetColour(cr, Lighter(pal::Cyan, 0.5));
      cairo_fill(cr);
    }
  }
  TextLook look = LabelLook();
  look.fill = state == 0 ? pal::TextDim : Rgba{1, 1, 1, 1};
  DrawText(*c, {Face::SansBold, 15}, label, 150, y + h / 2, Align::Centre, look);
  return c;
}

CanvasPtr Knob(bool lit) {  // 100 x 100, the marker in the middle
  auto c = NewCanvas(100, 100);
  cairo_t* cr = c->Cr();
  if (lit) {
    // The glow is drawn first, so the disc painted next covers its centre and only the halo stays
    // visible.
    Glow(*c, [&](cairo_t* t) {
      cairo_arc(t, 50, 50, 10, 0, 2 * M_PI);
      cairo_fill(t);
    }, pal::Cyan, 14, 1.6);
  }
  // The radial highlight starts off-centre at (47, 46), up and left of the disc's centre. The lit
  // knob is tinted cyan and the plain one grey, and both get a rim at radius 9.5 and a centre dot
  // of radius 3.
  cairo_pattern_t* g = cairo_pattern_create_radial(47, 46, 1, 50, 50, 10);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.5, lit ? 0.6 : 0.7, lit ? 0.95 : 0.75, lit ? 1 : 0.82);
  cairo_pattern_add_color_stop_rgb(g, 1, lit ? 0.05 : 0.25, lit ? 0.5 : 0.28, lit ? 0.8 : 0.35);
  FillDisc(cr, g, 50, 50, 10);
  cairo_arc(cr, 50, 50, 9.5, 0, 2 * M_PI);
  SetColour(cr, lit ? Lighter(pal::Cyan, 0.5) : Rgb255(20, 30, 45));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, 50, 50, 3, 0, 2 * M_PI);
  SetColour(cr, lit ? pal::CyanDeep : Rgb255(40, 50, 65));
  cairo_fill(cr);
  return c;
}

void AddOptions(PictureSet& set) {
  PackDrawing e(assets::kOptMenuPack);
  // Each Draw lambda maps a picture index to its variant. Here 0 is the frame, 1 is page 1, and
  // any other index is page 2.
  e.Draw(assets::kOptionsPanels, [](int i) { return i == 0 ? OptionsFrame() : i == 1 ? OptionsPage1() : OptionsPage2(); });
  e.Draw(assets::kOptionsActiveTabs, [](int i) { return Tab(i == 0 ? "Экран и звук" : "Клавиши", 2); });
  e.Draw(assets::kOptionsTitle, [](int) { return TitlePlate("НАСТРОЙКИ"); });
  // The two tabs, normal and lit, then the default keys button, normal and lit.
  e.Draw(assets::kOptionsButtons, [](int i) {
    // Indices 0 and 1 are the first tab, plain and lit; 2 and 3 are the second tab. i % 2 supplies
    // Tab's state 0 or 1. Index 4 is the plain default-keys button and 5 is the lit one.
    if (i < 4) return Tab(i < 2 ? "Экран и звук" : "Клавиши", i % 2);
    return Button(300, 200, 220, 40, "Стандартные клавиши", i == 5);
  });
  // The two display choices overlap as pictures; their pills sit apart (window at the right, full screen left).
  e.Draw(assets::kOptionsDisplayButtons, [](int i) {
    // Indices 0 and 1 are the window choice and 2 and 3 the full-screen choice, plain then lit. In
    // the 200 px picture the window pill spans x 107 to 193 and the full-screen pill spans x 0 to
    // 124.
    return i < 2 ? Button(200, 50, 86, 30, "Окно", i == 1, pal::Cyan, 50, 0)
                 : Button(200, 50, 124, 30, "Полный экран", i == 3, pal::Cyan, -38, 0);
  });
  e.Draw(assets::kOptionsKnobs, [](int i) { return Knob(i == 1); });
  // Index 0 gets a 48 px tall band and every other index a 44 px band.
  e.Draw(assets::kOptionsRowLights, [](int i) { return Band(450, 80, 440, i == 0 ? 48 : 44); });
  e.Draw(assets::kOptionsKeyRowLights, [](int) { return Band(500, 100, 470, 40); });
  // Packing comes after every Draw call, so all options pictures go into the one pack.
  set.Pack(e);
}

// ---- Records, name entry, help, dialog ----------------------------------------------------------------------
CanvasPtr RecordsFrame() {  // placed at screen (320, 120); the ten lines start at screen x 487
  CanvasPtr c = PanelFrame(500, 400, 30);
  cairo_t* cr = c->Cr();
  // The lines are printed in deep blue: each sits on a light plate so that it reads well.
  for (int i = 1; i <= 10; ++i) {
    const double cy = 213.7 + 26.2 * (i - 1) - 120;
    RoundedRect(cr, 112, cy - 11, 358, 22, 5);
    FillLinear(cr, 0, cy - 11, 0, cy + 11,
               {{0, {0.92, 0.97, 1.0, i % 2 ? 0.92 : 0.84}}, {1, {0.70, 0.84, 0.95, i % 2 ? 0.92 : 0.84}}});
    TextLook look;
    look.fill = i <= 3 ? Rgb255(150, 90, 0) : Rgb255(20, 40, 80);
    look.shadow.a = 0;
    // Right-aligning the number at x 150 lines up the dots of "1." and "10.".
    DrawText(*c, {Face::SansBold, 13}, std::to_string(i) + ".", 150, cy, Align::Right, look);
    if (i <= 3) {
      // The first three places get a star at x 126 and amber numbers. The star is filled with one
      // of three colours chosen by i.
      Star(cr, 126, cy, 6, 2.6, 5);
      SetColour(cr, i == 1 ? Rgb255(255, 200, 40) : i == 2 ? Rgb255(200, 210, 225) : Rgb255(220, 140, 70));
      cairo_fill(cr);
    }
  }
  return c;
}

CanvasPtr EntryFrame() {  // placed at screen (150, 120), above the field
  // The solid frame starts 4 px from the top, which leaves room for the heading at y 38.
  CanvasPtr c = PanelFrame(500, 400, 4, true);
  cairo_t* cr = c->Cr();
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = Rgb255(255, 215, 120);
  look.glow = WithAlpha(pal::Amber, 0.8);
  look.glowRadius = 10;
  DrawText(*c, {Face::SansBold, 26, 2}, "НОВЫЙ РЕКОРД!", 250, 38, Align::Centre, look);
  for (int k = -1; k <= 1; k += 2) {
    // Two stars sit level with the heading, 168 px to either side of its centre at x 250.
    Star(cr, 250 + k * 168, 38, 9, 4, 5);
    SetColour(cr, Rgb255(255, 200, 60));
    cairo_fill(cr);
  }
  // The two fields the name and the note are typed into (centred at screen x 400).
  for (double cy : {184.0, 271.0}) {
    // Each field spans x 120 to 380 and is 34 px tall, centred at picture x 250.
    RoundedRect(cr, 120, cy - 17, 260, 34, 8);
    SetColour(cr, Rgb255(2, 8, 20, 0.92));
    cairo_fill_preserve(cr);
    SetColour(cr, WithAlpha(pal::Cyan, 0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  return c;
}

CanvasPtr FieldLight() {  // 450 x 80, centred 10 px left of the field it lights
  auto c = NewCanvas(450, 80);
  cairo_t* cr = c->Cr();
  // The band and the outline share the centre (235, 40). The outline spans x 105 to 365 and y 23
  // to 57, the same 260 x 34 size as the entry fields.
  HighlightBand(*c, 235, 40, 330, 56, pal::Cyan);
  // The glow is made from a 3 px stroke, then a crisp 1.6 px outline is drawn over it.
  Glow(*c, [&](cairo_t* t) {
    RoundedRect(t, 105, 23, 260, 34, 8);
    cairo_set_line_width(t, 3);
    cairo_stroke(t);
  }, pal::Cyan, 10, 1.4);
  RoundedRect(cr, 105, 23, 260, 34, 8);
  SetColour(cr, Lighter(pal::Cyan, 0.5));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  return c;
}

CanvasPtr DialogFrame() {  // 512 x 256, centred on the screen
  auto c = NewCanvas(512, 256);
  cairo_t* cr = c->Cr();
  // The dark backing uses the same 500 x 244 shape, inset 6 px, as the glass drawn over it.
  CutRect(cr, 6, 6, 500, 244, 22);
  SetColour(cr, WithAlpha(pal::Ink, 0.8));
  cairo_fill(cr);
  GlassPanel(*c, 6, 6, 500, 244, 22, pal::Cyan, 0.9);
  cairo_pattern_t* l = cairo_pattern_create_linear(60, 0, 452, 0);
  cairo_pattern_add_color_stop_rgba(l, 0, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_pattern_add_color_stop_rgba(l, 0.5, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0.5);
  cairo_pattern_add_color_stop_rgba(l, 1, pal::Cyan.r, pal::Cyan.g, pal::Cyan.b, 0);
  cairo_set_source(cr, l);
  // A faint divider at y 140 runs from x 60 to x 452, symmetric about the centre at 256. The
  // gradient is transparent at both ends.
  cairo_rectangle(cr, 60, 140, 392, 1);
  cairo_fill(cr);
  cairo_pattern_destroy(l);
  return c;
}

void AddForms(PictureSet& set) {
  PackDrawing e(assets::kFormsPack);
  // Index 0 is a plain panel frame with top 8, and any other index is the records frame.
  e.Draw(assets::kFormsPanels, [](int i) { return i == 0 ? PanelFrame(500, 400, 8) : RecordsFrame(); });
  e.Draw(assets::kDialogFrame, [](int) { return DialogFrame(); });
  // Indices 0 and 1 are the yes button and 2 and 3 the no button; odd indices are lit.
  e.Draw(assets::kDialogButtons, [](int i) { return Button(200, 100, 120, 40, i < 2 ? "Да" : "Нет", i % 2 == 1); });
  e.Draw(assets::kPageButtons, [](int i) {
    // The back button has its arrow before the label (-1) and the next button after it (+1). Odd
    // indices are lit.
    return i < 2 ? Button(300, 200, 160, 40, "Назад", i == 1, pal::Cyan, 0, 0, -1)
                 : Button(300, 200, 160, 40, "Далее", i == 3, pal::Cyan, 0, 0, 1);
  });
  e.Draw(assets::kRecordsButtons, [](int i) {
    // The clear button uses the amber accent and the online-table button the default cyan, with
    // odd indices lit.
    return i < 2 ? Button(250, 150, 166, 40, "Очистить", i == 1, pal::Amber)
                 : Button(250, 150, 190, 40, "Таблица онлайн", i == 3);
  });
  e.Draw(assets::kFormsTitles, [](int i) { return TitlePlate(i == 0 ? "РЕКОРДЫ" : "ПОМОЩЬ"); });
  e.Draw(assets::kFieldLight, [](int) { return FieldLight(); });
  e.Draw(assets::kEntryButtons, [](int i) {
    // Indices 0 and 1 are the done button and 2 and 3 the amber cancel button.
    return i < 2 ? Button(200, 100, 130, 40, "Готово", i == 1) : Button(200, 100, 130, 40, "Отмена", i == 3, pal::Amber);
  });
  e.Draw(assets::kEntryFrame, [](int) { return EntryFrame(); });
  set.Pack(e);
}

// ---- Help pages ---------------------------------------------------------------------------------------------
CanvasPtr HelpPage(int w, const std::string& title) {
  // Every help page is 241 px tall and only its width varies. The 1 px inset lets the 1 px border
  // fit inside the picture.
  auto c = NewCanvas(w, 241);
  cairo_t* cr = c->Cr();
  RoundedRect(cr, 1, 1, w - 2, 239, 10);
  SetColour(cr, Rgb255(4, 14, 30, 0.55));
  cairo_fill_preserve(cr);
  SetColour(cr, WithAlpha(pal::Cyan, 0.3));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = Lighter(pal::Cyan, 0.4);
  look.glow = WithAlpha(pal::Cyan, 0.5);
  look.glowRadius = 6;
  // The title is centred at y 18, above a rule at y 33 that is inset 20 px from each side.
  DrawText(*c, {Face::SansBold, 17, 1}, title, w / 2.0, 18, Align::Centre, look);
  cairo_rectangle(cr, 20, 33, w - 40, 1);
  SetColour(cr, WithAlpha(pal::Cyan, 0.45));
  cairo_fill(cr);
  return c;
}

void Line(Canvas& c, double x, double cy, const std::string& text, double size = 12, bool bold = false,
          Rgba colour = pal::Text) {
  TextLook look;
  look.fill = colour;
  look.shadow = {0, 0, 0, 0.6};
  look.shadowOffset = 1;
  // The width passed to Fit runs from x to 8 px short of the picture's right edge. At x 184 on a
  // 323 px page that is 131 px.
  DrawText(c, Fit(c.Cr(), {bold ? Face::CondensedBold : Face::Condensed, size}, text, c.Width() - x - 8), text, x, cy,
           Align::Left, look);
}

double KeyCap(Canvas& c, double x, double cy, const std::string& key) {
  cairo_t* cr = c.Cr();
  const TextStyle style{Face::SansBold, 11};
  // A cap is at least 22 px wide and otherwise the key text plus 12 px. Returning its right edge
  // lets the caller place the next cap or text after it.
  const double w = std::max(22.0, TextWidth(cr, style, key) + 12);
  RoundedRect(cr, x, cy - 10, w, 20, 4);
  FillLinear(cr, 0, cy - 10, 0, cy + 10, {{0, {0.85, 0.92, 1.0}}, {1, {0.45, 0.58, 0.72}}}, Cover::FillPreserve);
  SetColour(cr, Rgb255(10, 20, 40));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextLook look;
  look.fill = Rgb255(10, 25, 50);
  look.shadow.a = 0;
  DrawText(c, style, key, x + w / 2, cy, Align::Centre, look);
  return x + w;
}

CanvasPtr ControlsPage() {
  CanvasPtr c = HelpPage(323, "Управление");
  double x = KeyCap(*c, 14, 56, "←");
  // A 4 px gap separates chained caps, and the description starts 8 px after the last cap.
  x = KeyCap(*c, x + 4, 56, "→");
  Line(*c, x + 8, 56, "или мышь — двигать биту");
  x = KeyCap(*c, 14, 86, "Пробел");
  Line(*c, x + 8, 86, "или щелчок — подача и выстрел");
  x = KeyCap(*c, 14, 116, "P");
  Line(*c, x + 8, 116, "— пауза");
  x = KeyCap(*c, 14, 146, "Esc");
  Line(*c, x + 8, 146, "— бросить игру или продолжить");
  x = KeyCap(*c, 14, 176, "F12");
  Line(*c, x + 8, 176, "— быстро спрятать игру");
  Line(*c, 14, 212, "Клавиши можно сменить в настройках.", 12, false, pal::TextDim);
  return c;
}

CanvasPtr BlocksPage() {
  CanvasPtr c = HelpPage(323, "Блоки");
  cairo_t* cr = c->Cr();
  // Each row lists three block kinds drawn left to right, with arrows between them.
  constexpr int kChains[3][3] = {{9, 6, 3}, {8, 5, 2}, {7, 4, 1}};
  for (int r = 0; r < 3; ++r) {
    // Rows are centred at y 62, 102 and 142, and columns start at x 14, 70 and 126. Each picture's
    // top is 15 px above its row centre.
    const double cy = 62 + r * 40;
    for (int k = 0; k < 3; ++k) {
      const double x = 14 + k * 56;
      c->Paint(*DrawBlock(kChains[r][k]), x, cy - 15);
      if (k < 2) {
        // Each arrow points right in the 8 px between x + 44 and x + 52, with its tip on the row
        // centre.
        cairo_move_to(cr, x + 44, cy - 4);
        cairo_line_to(cr, x + 52, cy);
        cairo_line_to(cr, x + 44, cy + 4);
        cairo_close_path(cr);
        SetColour(cr, WithAlpha(pal::Cyan, 0.8));
        cairo_fill(cr);
      }
    }
  }
  Line(*c, 184, 62, "Броня: 3 удара,", 12, true);
  Line(*c, 184, 80, "с каждым ударом", 12);
  Line(*c, 184, 98, "блок слабеет.", 12);
  Line(*c, 184, 122, "Треснувший —", 12, true);
  Line(*c, 184, 140, "последний удар.", 12);
  // A single block below the three chains, with its text starting at x 64.
  c->Paint(*DrawBlock(10), 14, 170);
  Line(*c, 64, 185, "Металл: разбивают только", 12, true);
  Line(*c, 64, 203, "бронированный шар и ракеты.", 12);
  Line(*c, 14, 226, "Очки: 20 за каждую ступень прочности, металл — 300.", 11, false, pal::TextDim);
  return c;
}

CanvasPtr BonusPage(int first, int w) {
  CanvasPtr c = HelpPage(w, first == 1 ? "Бонусы (1 из 2)" : "Бонусы (2 из 2)");
  for (int i = 0; i < 8; ++i) {
    const int kind = first + i;
    // Eight kinds are laid out in two columns of four: i / 4 picks the column and i % 4 the row.
    // Rows are centred at 60, 104, 148 and 192. On a 323 px page the second column starts at x
    // 167.5.
    const double col = i / 4, row = i % 4;
    const double x = 10 + col * (w / 2.0 - 4), cy = 60 + row * 44;
    CanvasPtr pic = DrawBonus(kind, 0);
    c->Paint(*pic, x, cy - 18, 1.0, 0.75);
    // Kinds 3, 7 and 12 get a red name. kBonusNames is indexed from kind - 1, so BonusPage(9, …)
    // reads entries up to index 15.
    const bool bad = kind == 3 || kind == 7 || kind == 12;
    Line(*c, x + 50, cy, kBonusNames[kind - 1], 12, true, bad ? Rgb255(255, 130, 120) : pal::Text);
  }
  if (first == 1)
    Line(*c, 12, 228, "Ловите бонусы битой. Красные — вредные.", 11, false, pal::TextDim);
  else
    Line(*c, 12, 228, "Полезный бонус даёт 50 очков, вредный отнимает 150.", 11, false, pal::TextDim);
  return c;
}

CanvasPtr EnemiesPage() {
  CanvasPtr c = HelpPage(343, "Враги");
  constexpr const char* kNames[3] = {"Тарелка", "Мина", "Медуза"};
  constexpr const char* kInfo[3] = {"2 удара, 50 очков", "3 удара, 75 очков", "4 удара, 100 очков"};
  constexpr double kScale[3] = {0.55, 0.62, 0.55};
  for (int k = 0; k < 3; ++k) {
    // Rows are centred at y 66, 120 and 174. Each enemy is scaled by its own factor and centred on
    // x 46, with its name 9 px above the row centre and its info 9 px below.
    const double cy = 66 + k * 54;
    CanvasPtr pic = DrawEnemy(k + 1, 2);
    const double s = kScale[k];
    c->Paint(*pic, 46 - pic->Width() * s / 2, cy - pic->Height() * s / 2, 1.0, s);
    Line(*c, 96, cy - 9, kNames[k], 13, true);
    Line(*c, 96, cy + 9, kInfo[k], 12, false, pal::TextDim);
  }
  Line(*c, 14, 218, "Враги вылетают из блоков и сбивают шары с курса.", 11, false, pal::TextDim);
  return c;
}

CanvasPtr ClockPage() {
  CanvasPtr c = HelpPage(333, "Время и очки");
  const std::vector<std::string> lines = {
      "Уровень идёт на время: часы вверху экрана.",
      "Последние 10 секунд часы мигают красным.",
      "После нуля каждая секунда стоит 10 очков.",
      "За каждую оставшуюся секунду — 4 очка.",
      "Потеряли все шары — минус жизнь.",
      "Бонусы «+15» и «−15» меняют время уровня.",
      "Лучшие результаты попадают в рекорды.",
      "Игру рекорда можно посмотреть: щелчок по строке."};
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_t* cr = c->Cr();
    // Eight lines at 24 px steps run from y 52 to y 220, each with a radius 3 cyan dot at x 20 and
    // text from x 32.
    const double cy = 52 + i * 24.0;
    cairo_arc(cr, 20, cy, 3, 0, 2 * M_PI);
    SetColour(cr, pal::Cyan);
    cairo_fill(cr);
    Line(*c, 32, cy, lines[i], 12);
  }
  return c;
}

}  // namespace

void AddPanelPictures(PictureSet& set) {
  // The options pictures and the form pictures each go into their own pack.
  AddOptions(set);
  AddForms(set);
}

void AddHelpPages(PictureSet& set) {
  // The pages are written as six separate PNG files. The two bonus pages cover kinds 1 to 8 at
  // width 323 and kinds 9 to 16 at width 343.
  set.Png("data/Over1.png", ControlsPage());
  set.Png("data/Over2.png", BlocksPage());
  set.Png("data/Over3.png", BonusPage(1, 323));
  set.Png("data/Over4.png", BonusPage(9, 343));
  set.Png("data/Over5.png", EnemiesPage());
  set.Png("data/Over6.png", ClockPage());
}

}  // namespace forge::pics
