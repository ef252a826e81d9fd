// Drawing helpers for the generated pictures: canvas, encoding, noise, blur, fonts, text and themed pieces.
#include "forge/lib/art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>


namespace forge::art {

// ---- Colours ------------------------------------------------------------------------------------------------
Rgba Mix(Rgba a, Rgba b, double t) {
  // Per-channel linear blend, alpha included; t is not clamped. Mix of (1,0,0,1) and (0,0,1,1) at
  // 0.25 gives (0.75,0,0.25,1).
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba WithAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }
// The target keeps c's own alpha, so only the colour moves: an amount of 0.35 takes each channel
// 35% of the way to 1 (Darker, to 0).
Rgba Lighter(Rgba c, double amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darker(Rgba c, double amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
void SetColour(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// ---- Canvas -------------------------------------------------------------------------------------------------
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  // ARGB32 is premultiplied, native-endian 32-bit words; Row, Pack and Compose work on that
  // layout.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  // A fresh image surface is already cleared to transparent; clear again so nothing depends on that.
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// The context is destroyed before the surface it draws on.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Raw pixels of row y; the stride may exceed width*4. Callers must Flush before touching the words
// and MarkDirty after writing them, as Generate, Compose and the blur do.
uint32_t* Canvas::Row(int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
}
void Canvas::Flush() { cairo_surface_flush(surface_); }
void Canvas::MarkDirty() { cairo_surface_mark_dirty(surface_); }

// Premultiplies the colour: (1,0.5,0,0.5) gives alpha lround(127.5)=128, red 128, green
// lround(63.75)=64, blue 0, that is 0x80804000.
static uint32_t Pack(Rgba c) {
  const double a = Clamp01(c.a);
  auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * a * 255.0)); };
  return (static_cast<uint32_t>(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Replaces every pixel, ignoring what was there, with fn sampled at the pixel centre; Flush first
// so pending cairo drawing lands before it is overwritten.
void Canvas::Generate(const std::function<Rgba(double x, double y)>& fn) {
  Flush();
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < width_; ++x) row[x] = Pack(fn(x + 0.5, y + 0.5));
  }
  MarkDirty();
}

// Blends fn's colour over the existing pixels inside the half-open box, clipped to the canvas;
// fully transparent samples leave the pixel as it is.
void Canvas::Compose(int x0, int y0, int x1, int y1, const std::function<Rgba(double x, double y)>& fn) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(width_, x1);
  y1 = std::min(height_, y1);
  Flush();
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = Row(y);
    for (int x = x0; x < x1; ++x) {
      const Rgba c = fn(x + 0.5, y + 0.5);
      const double a = Clamp01(c.a);
      if (a <= 0) continue;
      const uint32_t d = row[x];
      const double keep = 1.0 - a;
      // Premultiplied over: new = source*a + old*(1-a). The alpha byte passes 1.0 as source, so
      // a=0.5 over opaque black gives alpha 255 and red lround(127.5)=128 for a white sample.
      auto ch = [&](double src, int shift) {
        const double v = Clamp01(src) * a * 255.0 + ((d >> shift) & 0xFF) * keep;
        return static_cast<uint32_t>(std::min(255.0, std::lround(v) * 1.0));
      };
      row[x] = (ch(1.0, 24) << 24) | (ch(c.r, 16) << 16) | (ch(c.g, 8) << 8) | ch(c.b, 0);
    }
  }
  MarkDirty();
}

// Draws other with its top left at (x, y), scaled by s and faded by alpha; save and restore keep
// the transform local.
void Canvas::Paint(const Canvas& other, double x, double y, double alpha, double s) {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, s, s);
  cairo_set_source_surface(cr_, other.surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

CanvasPtr NewCanvas(int width, int height) { return std::make_shared<Canvas>(width, height); }

// ---- Encoding -----------------------------------------------------------------------------------------------
static cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The PNG is built in memory, chunk by chunk, through AppendBytes.
Bytes EncodePng(const Canvas& canvas) {
  Bytes out;
  cairo_surface_flush(canvas.Surface());
  cairo_surface_write_to_png_stream(canvas.Surface(), AppendBytes, &out);
  return out;
}

// ---- Random numbers and noise -------------------------------------------------------------------------------
uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  // Two xor-shift-multiply rounds scramble the advanced state; the sequence depends only on the
  // starting state, so the same seed draws the same pictures.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// The top 53 bits scaled by 2^-53: a value in [0, 1), never 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
// n of 0 or less gives 0 without drawing a number, which keeps later draws in step only as long as
// n stays positive.
int Rng::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

// Deterministic 32-bit mix of the two coordinates and the seed; NoiseCore builds its lattice on
// it.
uint32_t Hash3(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Low 24 bits over 2^24-1: a value in [0, 1], both ends included.
static double Lattice(int x, int y, int seed) { return (Hash3(x, y, seed) & 0xFFFFFF) / 16777215.0; }
// Quintic curve 6t^5-15t^4+10t^3: 0 at 0, 1 at 1, 0.5 at 0.5, with flat ends so cell borders show
// no crease.
static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// True modulo for negatives: Wrap(-1, 4) is 3. A period of 0 or less leaves v as it is, which is
// how ValueNoise stays unbounded.
static int Wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

// Value noise: the lattice values at the four corners of the cell around (x, y), blended
// bilinearly with faded weights, so the result lies in [0, 1]. At x=2.5, y=0 it is midway between
// the corners at 2 and 3.
static double NoiseCore(double x, double y, int px, int py, int seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = Fade(x - fx), ty = Fade(y - fy);
  // With a period, corner px maps back to 0, so the noise at x+px equals the noise at x and the
  // picture tiles.
  const int x0 = Wrap(ix, px), x1 = Wrap(ix + 1, px), y0 = Wrap(iy, py), y1 = Wrap(iy + 1, py);
  const double a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
  const double c = Lattice(x0, y1, seed), d = Lattice(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double ValueNoise(double x, double y, int seed) { return NoiseCore(x, y, 0, 0, seed); }
double PeriodicNoise(double x, double y, int periodX, int periodY, int seed) {
  return NoiseCore(x, y, periodX, periodY, seed);
}

// Octaves at doubling frequency, each weighted by gain times the one before and seeded apart by
// 101; dividing by the summed weights keeps the result in [0, 1]. Three octaves at gain 0.5 weigh
// 1, 0.5 and 0.25 over 1.75.
double Fbm(double x, double y, int seed, int octaves, double gain) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(x, y, seed + o * 101);
    norm += amp;
    amp *= gain;
    x *= 2.0;
    y *= 2.0;
  }
  return sum / norm;
}

double PeriodicFbm(double x, double y, int periodX, int periodY, int seed, int octaves, double gain) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * PeriodicNoise(x, y, periodX, periodY, seed + o * 101);
    norm += amp;
    amp *= gain;
    x *= 2.0;
    y *= 2.0;
    // Periods double with the coordinates, so every octave repeats over the same span of the
    // original coordinates.
    periodX *= 2;
    periodY *= 2;
  }
  return sum / norm;
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Clamped Hermite curve: 0 up to e0, 1 from e1, 0.5 midway.
double Smoothstep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// ---- Paths ----------------------------------------------------------------------------------------------------
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, so w=10, h=40, r=8 uses 5 and the arcs meet.
  r = std::min({r, w / 2, h / 2});
  // A new sub-path, so no line joins it to the current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Cuts the top-left and bottom-right corners at 45 degrees and keeps the other two square; the cut
// is held to half the shorter side like RoundedRect's radius.
void CutRect(cairo_t* cr, double x, double y, double w, double h, double cut) {
  cut = std::min({cut, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + cut, y);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w, y + h - cut);
  cairo_line_to(cr, x + w - cut, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x, y + cut);
  cairo_close_path(cr);
}

// Takes over the pattern: it is destroyed after the fill, so callers must not use it again.
void FillDisc(cairo_t* cr, cairo_pattern_t* pattern, double cx, double cy, double r) {
  cairo_set_source(cr, pattern);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<GradientStop> stops,
                Cover cover) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const GradientStop& stop : stops)
    cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b, stop.colour.a);
  cairo_set_source(cr, gradient);
  // Fill consumes the path, FillPreserve keeps it for a following clip or stroke, Paint covers the
  // whole clip area whatever the path.
  switch (cover) {
    case Cover::Fill: cairo_fill(cr); break;
    case Cover::FillPreserve: cairo_fill_preserve(cr); break;
    case Cover::Paint: cairo_paint(cr); break;
  }
  cairo_pattern_destroy(gradient);
}

// 2*points vertices alternating outer and inner radius, the first straight up and turned by turn;
// five points give ten vertices 36 degrees apart.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = turn - M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    else
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// ---- Blur and glow ------------------------------------------------------------------------------------------
static void BlurLine(const uint32_t* src, uint32_t* dst, int n, int step, int radius) {
  // Sliding box sum over the four 8-bit channels; outside the line counts as transparent.
  const int window = 2 * radius + 1;
  // One running sum per byte of the word; on premultiplied pixels all four channels blur alike.
  // Positions outside the line add nothing but the sum is still divided by the full window, so the
  // ends fade toward transparent.
  int64_t sum[4] = {0, 0, 0, 0};
  auto add = [&](int i, int sign) {
    if (i < 0 || i >= n) return;
    const uint32_t p = src[static_cast<size_t>(i) * step];
    for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int64_t>((p >> (c * 8)) & 0xFF);
  };
  // Primes the window for position 0 with positions -radius..radius.
  for (int i = -radius; i <= radius; ++i) add(i, 1);
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    // Adding half the window rounds to nearest: with radius 1 and a channel of 255, 0, 0, the
    // first output is (255+1)/3 = 85.
    for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>((sum[c] + window / 2) / window) << (c * 8);
    dst[i] = out;  // dst is always a contiguous line
    // Slides the window: the entering position is added and the leaving one subtracted.
    add(i + radius + 1, 1);
    add(i - radius, -1);
  }
}

// Blurs the pixels of the rectangle [x0, x1) x [y0, y1); pixels outside it are not read or written.
static void BoxBlurRegion(Canvas& canvas, int x0, int y0, int x1, int y1, int radius, int passes) {
  // A radius of 0 or an empty box leaves the canvas untouched.
  if (radius <= 0 || x1 <= x0 || y1 <= y0) return;
  canvas.Flush();
  // Stride in pixels; an ARGB32 stride in bytes is a multiple of 4.
  const int stride = cairo_image_surface_get_stride(canvas.Surface()) / 4;
  uint32_t* data = canvas.Row(0);
  const int w = x1 - x0, h = y1 - y0;
  // One scratch line, sized for the longer side, serves rows and columns alike; BlurLine cannot
  // write in place because it reads ahead of what it writes.
  std::vector<uint32_t> line(static_cast<size_t>(std::max(w, h)));
  // Each pass blurs the rows, then the columns; repeated box passes approach a Gaussian.
  for (int p = 0; p < passes; ++p) {
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = data + static_cast<size_t>(y) * stride + x0;
      BlurLine(row, line.data(), w, 1, radius);
      std::memcpy(row, line.data(), sizeof(uint32_t) * w);
    }
    for (int x = x0; x < x1; ++x) {
      uint32_t* col = data + static_cast<size_t>(y0) * stride + x;
      BlurLine(col, line.data(), h, stride, radius);
      for (int y = 0; y < h; ++y) col[static_cast<size_t>(y) * stride] = line[y];
    }
  }
  canvas.MarkDirty();
}

void BoxBlur(Canvas& canvas, int radius, int passes) {
  BoxBlurRegion(canvas, 0, 0, canvas.Width(), canvas.Height(), radius, passes);
}

// Draws the shape in white on a transparent canvas of the same size, blurs the area around it and
// paints colour through the blurred alpha onto dst. Strength above 1 repeats the paint: 2.5 paints
// at 1, 1 and 0.5 times colour.a; a strength of 0 or less paints nothing.
void Glow(Canvas& dst, const std::function<void(cairo_t*)>& shape, Rgba colour, int radius, double strength) {
  Canvas tmp(dst.Width(), dst.Height());
  cairo_t* t = tmp.Cr();
  // Opaque white, so the mask follows only the shape's coverage unless the shape sets its own
  // source.
  cairo_set_source_rgba(t, 1, 1, 1, 1);
  shape(t);
  // Blur only around what was drawn: find its bounding box first.
  tmp.Flush();
  int x0 = tmp.Width(), y0 = tmp.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < tmp.Height(); ++y) {
    const uint32_t* row = tmp.Row(y);
    for (int x = 0; x < tmp.Width(); ++x)
      if (row[x] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  // Nothing drawn: dst is left untouched.
  if (x1 < 0) return;
  // Three box passes of half the radius; the margin lets the blur spread past the shape. A radius
  // of 14 gives boxes of 7 and a margin of 23.
  const int r = std::max(1, radius / 2);
  const int margin = r * 3 + 2;
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(tmp.Width(), x1 + 1 + margin);
  y1 = std::min(tmp.Height(), y1 + 1 + margin);
  BoxBlurRegion(tmp, x0, y0, x1, y1, r, 3);
  cairo_t* cr = dst.Cr();
  cairo_save(cr);
  // Outside the blurred box the mask is transparent, so the clip only limits the work.
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  for (double left = strength; left > 1e-6; left -= 1.0) {
    SetColour(cr, WithAlpha(colour, colour.a * std::min(1.0, left)));
    cairo_mask_surface(cr, tmp.Surface(), 0, 0);
  }
  cairo_restore(cr);
}

// ---- Fonts and text -----------------------------------------------------------------------------------------
namespace {
// The FreeType library and one cairo face per entry of kFontFiles; SetFont picks a face by the
// Face value as an index.
struct FontTable {
  FT_Library library = nullptr;
  cairo_font_face_t* faces[8] = {};
  bool loaded = false;
};
FontTable& Fonts() {
  static FontTable table;  // the faces live as long as the program: Cairo may cache them
  return table;
}
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// The order fixes which file each Face value selects, since SetFont indexes faces by that value.
constexpr const char* kFontFiles[8] = {"DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",
                                       "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf",
                                       "DejaVuSerif.ttf",         "DejaVuSerif-Bold.ttf",
                                       "DejaVuSansMono.ttf",      "DejaVuSansMono-Bold.ttf"};
// Cairo tells user data apart by this key's address, not its contents.
const cairo_user_data_key_t kFaceKey = {};
// Releases the FreeType face when cairo destroys the font face that holds it.
void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}  // namespace

// Does nothing once everything is loaded. On failure the faces already made stay, and the next
// call resumes at the first missing one. SetFont reads this table, so a successful load must come
// first.
bool LoadFonts(std::string& error) {
  FontTable& t = Fonts();
  if (t.loaded) return true;
  if (!t.library && FT_Init_FreeType(&t.library) != 0) {
    error = "FreeType could not start";
    return false;
  }
  for (int i = 0; i < 8; ++i) {
    if (t.faces[i]) continue;
    const std::string path = std::string(kFontDir) + kFontFiles[i];
    FT_Face face = nullptr;
    if (FT_New_Face(t.library, path.c_str(), 0, &face) != 0) {
      error = "cannot read the font " + path + " (install fonts-dejavu-core and fonts-dejavu-extra)";
      return false;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Hands the FT_Face to cairo so it is freed along with the cairo face.
    cairo_font_face_set_user_data(cf, &kFaceKey, face, DoneFace);
    t.faces[i] = cf;
  }
  t.loaded = true;
  return true;
}

// Grey antialiasing with hinting and hint metrics off: advances are not rounded to whole pixels,
// so widths scale smoothly with size for TextWidth and Fit.
void SetFont(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, Fonts().faces[static_cast<int>(face)]);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Splits UTF-8 text into its characters (each a UTF-8 string).
static std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Length from the lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything else
    // four. "é" (C3 A9) gives one two-byte string; substr holds a cut-off last character to the
    // bytes left.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The advance of the whole string, plus tracking between neighbouring characters: "ABC" with
// tracking 2 adds 4.
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& utf8) {
  SetFont(cr, style.face, style.size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  if (style.tracking == 0) return e.x_advance;
  const auto chars = Characters(utf8);
  return e.x_advance + style.tracking * (chars.empty() ? 0 : static_cast<double>(chars.size() - 1));
}

// The ink height of one capital at this size; TextPath uses it to centre capitals on cy.
double CapHeight(cairo_t* cr, const TextStyle& style) {
  SetFont(cr, style.face, style.size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "\xD0\x9D", &e);  // the capital En
  return e.height;
}

// x is the left, centre or right edge by align, and cy the middle of the capitals: a cap height of
// 20 at cy=100 puts the baseline at 110. Adds to the current path without filling it; with
// tracking, each character is placed on its own at its advance plus tracking.
void TextPath(cairo_t* cr, const TextStyle& style, const std::string& utf8, double x, double cy, Align align) {
  const double w = TextWidth(cr, style, utf8);
  const double cap = CapHeight(cr, style);
  double left = x;
  if (align == Align::Centre) left = x - w / 2;
  if (align == Align::Right) left = x - w;
  const double baseline = cy + cap / 2;
  SetFont(cr, style.face, style.size);
  if (style.tracking == 0) {
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, utf8.c_str());
    return;
  }
  double pen = left;
  for (const std::string& ch : Characters(utf8)) {
    cairo_move_to(cr, pen, baseline);
    cairo_text_path(cr, ch.c_str());
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    pen += e.x_advance + style.tracking;
  }
}

TextStyle Fit(cairo_t* cr, TextStyle style, const std::string& utf8, double maxWidth) {
  while (style.size > 6 && TextWidth(cr, style, utf8) > maxWidth) style.size -= 0.5;
  return style;
}

namespace {
// The words drawn into the pictures. Pictures may be drawn on several threads, so the list has a lock.
std::mutex textsLock;
// Each distinct text once, in the order first drawn; on several threads that order follows which
// thread got there first.
std::vector<std::string> drawnTexts;

void NoteText(const std::string& utf8) {
  std::lock_guard<std::mutex> hold(textsLock);
  if (std::find(drawnTexts.begin(), drawnTexts.end(), utf8) == drawnTexts.end()) drawnTexts.push_back(utf8);
}
}  // namespace

// A copy, taken under the lock.
std::vector<std::string> DrawnTexts() {
  std::lock_guard<std::mutex> hold(textsLock);
  return drawnTexts;
}

// Layers, each over the last: shadow (a glow of the text moved by shadowOffset, radius 3, strength
// 1), glow, outline, then fill. The text is noted even when every layer is transparent.
void DrawText(Canvas& canvas, const TextStyle& style, const std::string& utf8, double x, double cy, Align align,
              const TextLook& look) {
  NoteText(utf8);
  cairo_t* cr = canvas.Cr();
  auto path = [&](cairo_t* c) {
    TextPath(c, style, utf8, x, cy, align);
    cairo_fill(c);
  };
  // An alpha of 0 turns a layer off.
  if (look.shadow.a > 0) {
    Glow(canvas, [&](cairo_t* c) {
      // The shift applies only to Glow's own temporary canvas.
      cairo_translate(c, look.shadowOffset, look.shadowOffset);
      path(c);
    }, look.shadow, 3, 1.0);
  }
  if (look.glow.a > 0) Glow(canvas, path, look.glow, look.glowRadius, look.glowStrength);
  cairo_save(cr);
  // Clears any leftover path so only the text is stroked and filled.
  cairo_new_path(cr);
  TextPath(cr, style, utf8, x, cy, align);
  if (look.outline.a > 0) {
    SetColour(cr, look.outline);
    // The stroke is centred on the outline and the fill covers its inner half, so doubling leaves
    // outlineWidth visible.
    cairo_set_line_width(cr, look.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // A negative alpha in fillBottom means plain fill; otherwise a vertical gradient from fill at
  // the top of the capitals to fillBottom at the baseline.
  if (look.fillBottom.a >= 0) {
    const double cap = CapHeight(cr, style);
    FillLinear(cr, 0, cy - cap / 2, 0, cy + cap / 2,
               {{0, {look.fill.r, look.fill.g, look.fill.b, look.fill.a}},
                {1, {look.fillBottom.r, look.fillBottom.g, look.fillBottom.b, look.fillBottom.a}}});
  } else {
    SetColour(cr, look.fill);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// ---- Themed pieces ------------------------------------------------------------------------------------------
void GlassPanel(Canvas& canvas, double x, double y, double w, double h, double cut, Rgba accent,
                double glowStrength) {
  cairo_t* cr = canvas.Cr();
  // The glow comes from a 3-pixel stroke of the outline, with radius 14.
  if (glowStrength > 0) {
    Glow(canvas, [&](cairo_t* c) {
      CutRect(c, x, y, w, h, cut);
      cairo_set_line_width(c, 3);
      cairo_stroke(c);
    }, accent, 14, glowStrength);
  }
  cairo_save(cr);
  CutRect(cr, x, y, w, h, cut);
  FillLinear(cr, 0, y, 0, y + h,
             {{0, {pal::GlassTop.r, pal::GlassTop.g, pal::GlassTop.b, pal::GlassTop.a}},
              {1, {pal::GlassBottom.r, pal::GlassBottom.g, pal::GlassBottom.b, pal::GlassBottom.a}}},
             Cover::FillPreserve);
  // The filled path becomes the clip, so the scan lines, sheen and bottom light stay inside the
  // panel until the restore.
  cairo_clip(cr);
  // Faint scan lines and a hexagon-free fine grid give the glass some texture.
  cairo_set_line_width(cr, 1);
  // Lines every 3 pixels at half-pixel positions: for a whole-numbered y each 1-pixel line lands
  // on pixel centres and stays sharp.
  for (double yy = y + 1.5; yy < y + h; yy += 3) {
    cairo_move_to(cr, x, yy);
    cairo_line_to(cr, x + w, yy);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.018);
  cairo_stroke(cr);
  // A sheen over the upper part.
  FillLinear(cr, 0, y, 0, y + h * 0.45,
             {{0, {accent.r, accent.g, accent.b, 0.16}}, {1, {accent.r, accent.g, accent.b, 0.0}}}, Cover::Paint);
  // A soft light from the bottom edge.
  FillLinear(cr, 0, y + h, 0, y + h - 40,
             {{0, {accent.r, accent.g, accent.b, 0.10}}, {1, {accent.r, accent.g, accent.b, 0.0}}}, Cover::Paint);
  cairo_restore(cr);
  // Borders: an inner hairline and the accent edge.
  cairo_save(cr);
  // An inner hairline 4 pixels in, its cut 2 smaller and never below 0.
  CutRect(cr, x + 4, y + 4, w - 8, h - 8, std::max(0.0, cut - 2));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Inset 0.75 so the 1.5-wide stroke lies wholly inside the panel.
  CutRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, cut);
  SetColour(cr, WithAlpha(accent, 0.75));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Corner marks: bright short strokes at the two square corners and along the cut edges.
  SetColour(cr, Lighter(accent, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // Mark length: at most 28, else a quarter of the shorter side; a 200 by 80 panel gets 20.
  const double m = std::min(28.0, std::min(w, h) / 4);
  cairo_move_to(cr, x + w - m, y + 1.5);
  cairo_line_to(cr, x + w - 1.5, y + 1.5);
  cairo_line_to(cr, x + w - 1.5, y + m);
  cairo_move_to(cr, x + 1.5, y + h - m);
  cairo_line_to(cr, x + 1.5, y + h - 1.5);
  cairo_line_to(cr, x + m, y + h - 1.5);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2);
  // The cut as CutRect holds it; the marks run from 25% to 75% along each cut edge.
  const double c2 = std::min({cut, w / 2, h / 2});
  cairo_move_to(cr, x + 1.5 + c2 * 0.25, y + c2 * 0.75 + 1.5);
  cairo_line_to(cr, x + c2 * 0.75 + 1.5, y + c2 * 0.25 + 1.5);
  cairo_move_to(cr, x + w - c2 * 0.75 - 1.5, y + h - c2 * 0.25 - 1.5);
  cairo_line_to(cr, x + w - c2 * 0.25 - 1.5, y + h - c2 * 0.75 - 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ButtonPlate(Canvas& canvas, double x, double y, double w, double h, double radius, Rgba accent, bool lit) {
  cairo_t* cr = canvas.Cr();
  // Only the lit plate glows: radius 16, strength 1.3, that is one full paint and one at 0.3.
  if (lit) {
    Glow(canvas, [&](cairo_t* c) {
      RoundedRect(c, x, y, w, h, radius);
      cairo_fill(c);
    }, accent, 16, 1.3);
  }
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, radius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  // Lit plates are shades of the accent, unlit ones mostly Ink with a little accent, and a shade
  // more transparent.
  const Rgba top = lit ? Mix(accent, {1, 1, 1, 1}, 0.15) : Mix(pal::Ink, accent, 0.30);
  const Rgba mid = lit ? Mix(accent, pal::Ink, 0.35) : Mix(pal::Ink, accent, 0.12);
  const Rgba bottom = lit ? Mix(accent, pal::Ink, 0.15) : Mix(pal::Ink, accent, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, lit ? 0.96 : 0.88);
  cairo_pattern_add_color_stop_rgba(g, 0.55, mid.r, mid.g, mid.b, lit ? 0.96 : 0.88);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, lit ? 0.96 : 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The fill holds its own reference to the gradient, so it can be destroyed at once.
  cairo_pattern_destroy(g);
  cairo_clip(cr);
  // Gloss over the upper half.
  RoundedRect(cr, x + 2, y + 1.5, w - 4, h * 0.48, std::max(1.0, radius - 2));
  FillLinear(cr, 0, y, 0, y + h * 0.5, {{0, {1, 1, 1, lit ? 0.42 : 0.20}}, {1, {1, 1, 1, lit ? 0.06 : 0.02}}});
  cairo_restore(cr);
  cairo_save(cr);
  RoundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
  SetColour(cr, lit ? Lighter(accent, 0.55) : WithAlpha(accent, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void HighlightBand(Canvas& canvas, double cx, double cy, double w, double h, Rgba colour) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The scale turns FillDisc's unit circle into an ellipse w wide and h high, centred on (cx, cy).
  cairo_scale(cr, w / 2, h / 2);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, colour.a * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0.6, colour.r, colour.g, colour.b, colour.a * 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
  FillDisc(cr, g, 0, 0, 1);
  cairo_restore(cr);
  // Thin bright lines along the top and bottom of the band, fading at both ends.
  cairo_save(cr);
  // Lines over 90% of the width at 28% of the height above and below the centre, fading to nothing
  // at both ends.
  cairo_pattern_t* l = cairo_pattern_create_linear(cx - w * 0.45, 0, cx + w * 0.45, 0);
  cairo_pattern_add_color_stop_rgba(l, 0, colour.r, colour.g, colour.b, 0);
  cairo_pattern_add_color_stop_rgba(l, 0.5, colour.r, colour.g, colour.b, colour.a * 0.9);
  cairo_pattern_add_color_stop_rgba(l, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, l);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, cx - w * 0.45, cy - h * 0.28);
  cairo_line_to(cr, cx + w * 0.45, cy - h * 0.28);
  cairo_move_to(cr, cx - w * 0.45, cy + h * 0.28);
  cairo_line_to(cr, cx + w * 0.45, cy + h * 0.28);
  cairo_stroke(cr);
  cairo_pattern_destroy(l);
  cairo_restore(cr);
}

void BrightStar(cairo_t* cr, double x, double y, double r, Rgba colour, bool flare) {
  cairo_save(cr);
  // A halo three times r across, white in the middle and fading out through the tint.
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 3.0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, colour.a);
  cairo_pattern_add_color_stop_rgba(g, 0.18, colour.r, colour.g, colour.b, colour.a * 0.85);
  cairo_pattern_add_color_stop_rgba(g, 0.45, colour.r, colour.g, colour.b, colour.a * 0.18);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
  FillDisc(cr, g, x, y, r * 3.0);
  if (flare) {
    // Horizontal and vertical streaks 7r to each side, at least 0.8 wide.
    const double len = r * 7;
    for (int k = 0; k < 2; ++k) {
      cairo_pattern_t* f = k == 0 ? cairo_pattern_create_linear(x - len, y, x + len, y)
                                  : cairo_pattern_create_linear(x, y - len, x, y + len);
      cairo_pattern_add_color_stop_rgba(f, 0, colour.r, colour.g, colour.b, 0);
      cairo_pattern_add_color_stop_rgba(f, 0.5, 1, 1, 1, colour.a * 0.8);
      cairo_pattern_add_color_stop_rgba(f, 1, colour.r, colour.g, colour.b, 0);
      cairo_set_source(cr, f);
      cairo_set_line_width(cr, std::max(0.8, r * 0.45));
      if (k == 0) {
        cairo_move_to(cr, x - len, y);
        cairo_line_to(cr, x + len, y);
      } else {
        cairo_move_to(cr, x, y - len);
        cairo_line_to(cr, x, y + len);
      }
      cairo_stroke(cr);
      cairo_pattern_destroy(f);
    }
  }
  cairo_restore(cr);
}

void StarField(Canvas& canvas, Rng& rng, int count, double x, double y, double w, double h, double minR,
               double maxR, double brightness, bool wrapY) {
  cairo_t* cr = canvas.Cr();
  static constexpr Rgba kTints[] = {{1, 1, 1, 1}, {0.75, 0.85, 1, 1}, {1, 0.92, 0.78, 1}, {0.7, 0.95, 1, 1},
                                    {1, 0.8, 0.8, 1}};
  for (int i = 0; i < count; ++i) {
    const double px = x + rng.Uniform() * w;
    const double py = y + rng.Uniform() * h;
    const double t = rng.Uniform();
    // Cubing t favours small stars: t = 0.5 gives an eighth of the range. A flare needs t^3 above
    // 0.6, about t > 0.84.
    const double r = minR + (maxR - minR) * t * t * t;
    const Rgba tint = kTints[rng.Int(5)];
    // Every star draws its five numbers before any drawing, so one Rng seed gives the same field
    // with or without wrapY.
    const double a = brightness * (0.35 + 0.65 * rng.Uniform());
    const bool flare = r > minR + (maxR - minR) * 0.6;
    // With wrapY, copies moved up and down by h let stars near one edge go on at the other, for
    // pictures that tile vertically.
    for (int k = -1; k <= 1; ++k) {
      if (k != 0 && !wrapY) continue;
      const double yy = py + k * h;
      // A copy far enough above or below the band that its halo cannot reach it is skipped.
      if (yy < y - 20 - h * 0 - maxR * 8 || yy > y + h + maxR * 8) continue;
      // Stars under 0.9 are plain dots at least 0.45 across; larger ones get a halo at 0.6 of
      // their radius.
      if (r < 0.9) {
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, a);
        cairo_arc(cr, px, yy, std::max(0.45, r), 0, 2 * M_PI);
        cairo_fill(cr);
      } else {
        BrightStar(cr, px, yy, r * 0.6, WithAlpha(tint, a), flare);
      }
    }
  }
}

}  // namespace forge::art
