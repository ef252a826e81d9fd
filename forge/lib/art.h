// Drawing helpers for the generated pictures: a Cairo canvas, colours, fonts and text, glows and blurs,
// glass panels and glossy plates, deterministic noise and random numbers, PNG and JPEG encoding.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace forge::art {

using Bytes = std::vector<uint8_t>;

// ---- Colours ------------------------------------------------------------------------------------------------
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};
constexpr Rgba Rgb255(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Rgba Mix(Rgba a, Rgba b, double t);            // t = 0 gives a, 1 gives b
Rgba WithAlpha(Rgba c, double a);
Rgba Lighter(Rgba c, double amount);           // towards white
Rgba Darker(Rgba c, double amount);            // towards black
void SetColour(cairo_t* cr, Rgba c);

// The game's palette: deep space, cyan glass and amber highlights.
namespace pal {
constexpr Rgba Cyan = Rgb255(64, 214, 255);
constexpr Rgba CyanDeep = Rgb255(0, 140, 210);
constexpr Rgba Teal = Rgb255(40, 230, 200);
constexpr Rgba Amber = Rgb255(255, 176, 48);
constexpr Rgba Ink = Rgb255(6, 12, 28);
constexpr Rgba GlassTop = Rgb255(16, 34, 62, 0.86);
constexpr Rgba GlassBottom = Rgb255(6, 14, 32, 0.90);
constexpr Rgba Text = Rgb255(214, 240, 255);
constexpr Rgba TextDim = Rgb255(120, 170, 205);
constexpr Rgba Red = Rgb255(255, 70, 60);
}  // namespace pal

// ---- Canvas -------------------------------------------------------------------------------------------------
// An ARGB32 Cairo surface with its context; starts fully transparent.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Direct pixel access (premultiplied ARGB, as Cairo keeps it). Call Flush before and MarkDirty after.
  uint32_t* Row(int y);
  void Flush();
  void MarkDirty();
  // Fills every pixel from fn(x + 0.5, y + 0.5) (straight, not premultiplied colour), replacing what was there.
  void Generate(const std::function<Rgba(double x, double y)>& fn);
  // Composites fn(x + 0.5, y + 0.5) (straight colour) over the pixels of [x0, x1) x [y0, y1), clipped to the canvas.
  void Compose(int x0, int y0, int x1, int y1, const std::function<Rgba(double x, double y)>& fn);
  // Paints another canvas onto this one at (x, y) with the given alpha, scaled by s.
  void Paint(const Canvas& other, double x, double y, double alpha = 1.0, double s = 1.0);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};
using CanvasPtr = std::shared_ptr<Canvas>;
CanvasPtr NewCanvas(int width, int height);

// ---- Encoding -----------------------------------------------------------------------------------------------
Bytes EncodePng(const Canvas& canvas);
Bytes EncodeJpeg(const Canvas& canvas, int quality);  // alpha is dropped (composited on black)

// ---- Random numbers and noise (deterministic) -----------------------------------------------------------------
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  double Uniform();                       // [0, 1)
  double Range(double lo, double hi);     // [lo, hi)
  int Int(int n);                         // 0 .. n - 1
 private:
  uint64_t state_;
};
uint32_t Hash3(int x, int y, int seed);
double ValueNoise(double x, double y, int seed);                      // 0..1, smooth
double Fbm(double x, double y, int seed, int octaves, double gain = 0.5);  // 0..1
// Noise that repeats every periodX, periodY lattice cells (at the first octave; octaves double the period).
double PeriodicNoise(double x, double y, int periodX, int periodY, int seed);
double PeriodicFbm(double x, double y, int periodX, int periodY, int seed, int octaves, double gain = 0.5);
double Smoothstep(double e0, double e1, double x);
double Clamp01(double v);

// ---- Paths ----------------------------------------------------------------------------------------------------
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A rectangle with two opposite corners cut at 45 degrees (top-left and bottom-right): the sci-fi plate.
void CutRect(cairo_t* cr, double x, double y, double w, double h, double cut);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fills the disc of radius r around (cx, cy) with a pattern (a glow, a shaded sphere) and releases the pattern.
void FillDisc(cairo_t* cr, cairo_pattern_t* pattern, double cx, double cy, double r);
// A colour stop of a gradient: where along it (0..1) and the colour there.
struct GradientStop {
  double offset;
  Rgba colour;
};
enum class Cover { Fill, FillPreserve, Paint };  // the current path (kept or not), or everything inside the clip
// Covers with a linear gradient from (x0, y0) to (x1, y1) through `stops`.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<GradientStop> stops,
                Cover cover = Cover::Fill);

// ---- Blur and glow ------------------------------------------------------------------------------------------
void BoxBlur(Canvas& canvas, int radius, int passes = 3);
// Draws shape (a path filled or stroked by the callback in opaque white) blurred by radius, tinted with colour,
// strength times over dst. The callback draws on a canvas of dst's size with the same coordinates.
void Glow(Canvas& dst, const std::function<void(cairo_t*)>& shape, Rgba colour, int radius, double strength = 1.0);

// ---- Fonts and text -----------------------------------------------------------------------------------------
enum class Face { Sans, SansBold, Condensed, CondensedBold, Serif, SerifBold, Mono, MonoBold };
// Loads the DejaVu faces once; false (with the reason) when a font file is missing.
bool LoadFonts(std::string& error);
void SetFont(cairo_t* cr, Face face, double size);
enum class Align { Left, Centre, Right };
struct TextStyle {
  Face face = Face::SansBold;
  double size = 16;
  double tracking = 0;  // extra space between letters, pixels
};
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& utf8);
double CapHeight(cairo_t* cr, const TextStyle& style);
// Adds the text outline to the current path: x by align, cy the vertical middle of the capitals.
void TextPath(cairo_t* cr, const TextStyle& style, const std::string& utf8, double x, double cy, Align align);
// Shrinks the size until the text fits maxWidth.
TextStyle Fit(cairo_t* cr, TextStyle style, const std::string& utf8, double maxWidth);

struct TextLook {
  Rgba fill = pal::Text;
  Rgba fillBottom = {0, 0, 0, -1};  // when alpha >= 0: vertical gradient from fill to this
  Rgba glow = {0, 0, 0, 0};         // outer glow colour (alpha 0 = none)
  int glowRadius = 6;
  double glowStrength = 1.0;
  Rgba shadow = {0, 0, 0, 0.55};    // drop shadow (alpha 0 = none)
  double shadowOffset = 1.5;
  Rgba outline = {0, 0, 0, 0};      // stroke (alpha 0 = none)
  double outlineWidth = 1.5;
};
void DrawText(Canvas& canvas, const TextStyle& style, const std::string& utf8, double x, double cy, Align align,
              const TextLook& look);
// Every text DrawText has drawn so far, each once, in the order first drawn: the game's own words as one
// list that a person can read through and a test can check.
std::vector<std::string> DrawnTexts();

// ---- Themed pieces ------------------------------------------------------------------------------------------
// Dark translucent glass panel with a thin accent border, corner marks and an outer glow.
void GlassPanel(Canvas& canvas, double x, double y, double w, double h, double cut, Rgba accent,
                double glowStrength = 0.6);
// A glossy button plate; lit = the hovered picture (brighter fill, outer glow).
void ButtonPlate(Canvas& canvas, double x, double y, double w, double h, double radius, Rgba accent, bool lit);
// A soft horizontal highlight band (row lights of the panels), fading out towards both ends.
void HighlightBand(Canvas& canvas, double cx, double cy, double w, double h, Rgba colour);
// Scatter of stars over a rectangle; periodic vertically with period h when wrapY.
void StarField(Canvas& canvas, Rng& rng, int count, double x, double y, double w, double h, double minR,
               double maxR, double brightness, bool wrapY = false);
void BrightStar(cairo_t* cr, double x, double y, double r, Rgba colour, bool flare);

}  // namespace forge::art
