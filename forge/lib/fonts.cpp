// The two bitmap fonts of the game: glyphs drawn with Cairo and FreeType into one atlas, metrics per byte code.
#include "forge/lib/fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "online/game_text.h"

namespace forge {
namespace {

constexpr int kGlyphPadding = 1;  // transparent border round each glyph, so filtering never bleeds

// One slot per byte code. Present with W == 0 is a blank that only advances the pen and gets no
// atlas slot.
struct PlacedGlyph {
  bool Present = false;
  unsigned long Index = 0;            // FreeType glyph index
  int Left = 0, Top = 0, W = 0, H = 0;  // ink box relative to the pen on the baseline (y down)
  int Advance = 0;
  int ShiftX = 0;                     // moves the picture inside a forced advance
  int AtlasX = 0, AtlasY = 0;
};

// Cairo's PNG stream writer: appends each chunk and never reports a failure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The probe and atlas contexts both go through this, so the measured boxes match the pixels drawn
// later; hinted metrics round advances and extents to whole pixels.
void SetFont(cairo_t* cr, cairo_font_face_t* face, double em) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, em);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

// Opens the face, measures all 256 codes on a 1x1 probe, shelf-packs and draws them into one
// atlas, encodes it as PNG, then writes the header, glyph records and PNG into wid. On false,
// error holds the reason and wid is untouched.
bool RenderWidFont(const FontSpec& spec, Bytes& wid, std::string& error) {
  // One FreeType library for the whole run; each face is freed by Cairo when Cairo lets go of it (Cairo
  // keeps recently used fonts cached beyond our own references, keyed by the FreeType face).
  static FT_Library library = nullptr;
  // The library is created on the first call and kept for the run; after a failed start it is
  // reset, so the next call tries again.
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    error = "FreeType does not start";
    return false;
  }
  FT_Face ftFace = nullptr;
  if (FT_New_Face(library, spec.TtfPath.c_str(), 0, &ftFace) != 0) {
    error = "cannot open the font " + spec.TtfPath + " (Debian package fonts-dejavu-core)";
    return false;
  }
  // From here the FreeType face is freed by the user-data callback once Cairo drops its last
  // reference. If attaching the callback fails, both are released by hand.
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  static cairo_user_data_key_t faceKey;
  if (cairo_font_face_set_user_data(face, &faceKey, ftFace,
                                    [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    FT_Done_Face(ftFace);
    error = "cannot hand the font to Cairo";
    return false;
  }
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(probe);
  SetFont(cr, face, spec.EmPixels);

  // Measure every glyph, then shelf-pack them in code order.
  std::array<PlacedGlyph, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    if (code == kFigureSpace && spec.DigitAdvance > 0) {
      glyphs[code].Present = true;    // a blank as wide as a digit: no picture, the atlas stays as it is
      glyphs[code].Advance = spec.DigitAdvance;
      continue;
    }
    const char32_t ch = FontLetter(static_cast<unsigned char>(code));
    // Codes that FontLetter maps to 0, or whose letter the font lacks, stay not Present and are
    // written as all-zero records.
    if (ch == 0) continue;
    const unsigned long index = FT_Get_Char_Index(ftFace, ch);
    if (index == 0) continue;
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t e;
    cairo_glyph_extents(cr, &g, 1, &e);
    PlacedGlyph& p = glyphs[code];
    p.Present = true;
    p.Index = index;
    p.Advance = static_cast<int>(std::lround(e.x_advance));
    if (e.width > 0 && e.height > 0) {
      // Example: x_bearing 1.3, width 7.2 gives Left = 1 - 1 = 0 and W = ceil(8.5) + 1 - 0 = 10,
      // one clear pixel on each side of the ink.
      p.Left = static_cast<int>(std::floor(e.x_bearing)) - kGlyphPadding;
      p.Top = static_cast<int>(std::floor(e.y_bearing)) - kGlyphPadding;
      p.W = static_cast<int>(std::ceil(e.x_bearing + e.width)) + kGlyphPadding - p.Left;
      p.H = static_cast<int>(std::ceil(e.y_bearing + e.height)) + kGlyphPadding - p.Top;
    }
    if (spec.DigitAdvance > 0 && code >= '0' && code <= '9') {
      // Tabular digits: centre the picture inside the fixed advance.
      p.ShiftX = (spec.DigitAdvance - p.Advance) / 2;
      p.Advance = spec.DigitAdvance;
    }
  }
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // The extents of 'H' are read while the probe still exists; its y_bearing is negative above the
  // baseline, so its negation is written as the capital height.
  cairo_glyph_t capital{FT_Get_Char_Index(ftFace, 'H'), 0, 0};
  cairo_text_extents_t ce;
  cairo_glyph_extents(cr, &capital, 1, &ce);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);

  // Slots are filled left to right in code order. When the next box would pass kAtlasWidth, a new
  // shelf starts below the tallest box of the current one.
  int x = 0, y = 0, shelf = 0;
  for (PlacedGlyph& p : glyphs) {
    if (!p.Present || p.W == 0) continue;
    if (x + p.W > kAtlasWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    p.AtlasX = x;
    p.AtlasY = y;
    x += p.W;
    shelf = std::max(shelf, p.H);
  }
  // Rounded up to a multiple of 4, e.g. 37 becomes 40.
  const int atlasHeight = (y + shelf + 3) / 4 * 4;

  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAtlasWidth, atlasHeight);
  cr = cairo_create(atlas);
  // CLEAR makes the new surface fully transparent before glyphs are drawn OVER it in white.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  SetFont(cr, face, spec.EmPixels);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  for (const PlacedGlyph& p : glyphs) {
    if (!p.Present || p.W == 0) continue;
    // The clip keeps any ink beyond the measured box out of the neighbouring slots. Placing the
    // pen at AtlasX - Left puts the box's top-left corner on the slot's corner.
    cairo_save(cr);
    cairo_rectangle(cr, p.AtlasX, p.AtlasY, p.W, p.H);
    cairo_clip(cr);
    cairo_glyph_t g{p.Index, static_cast<double>(p.AtlasX - p.Left), static_cast<double>(p.AtlasY - p.Top)};
    cairo_show_glyphs(cr, &g, 1);
    cairo_restore(cr);
  }
  cairo_surface_flush(atlas);
  Bytes png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(atlas, AppendPng, &png);
  cairo_destroy(cr);
  cairo_surface_destroy(atlas);
  // Releases this function's reference; the FreeType face goes when Cairo lets go of its own.
  cairo_font_face_destroy(face);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot encode the font atlas: ") + cairo_status_to_string(status);
    return false;
  }

  // Layout: magic, line height, ascent, capital height, then 256 records of eight 16-bit fields,
  // then the PNG length and bytes.
  wid.clear();
  for (char c : kWidMagic) wid.push_back(static_cast<uint8_t>(c));
  PutI32(wid, static_cast<int32_t>(std::lround(fe.ascent + fe.descent)));  // line height
  PutI32(wid, static_cast<int32_t>(std::lround(fe.ascent)));
  PutI32(wid, static_cast<int32_t>(std::lround(-ce.y_bearing)));         // capital height
  for (const PlacedGlyph& p : glyphs) {
    const bool pic = p.Present && p.W > 0;
    PutI16(wid, static_cast<int16_t>(pic ? p.AtlasX : 0));
    PutI16(wid, static_cast<int16_t>(pic ? p.AtlasY : 0));
    PutI16(wid, static_cast<int16_t>(pic ? p.W : 0));
    PutI16(wid, static_cast<int16_t>(pic ? p.H : 0));
    // ShiftX is folded into the x offset so tabular digits draw centred in their fixed advance;
    // -Top is the box's height above the baseline.
    PutI16(wid, static_cast<int16_t>(pic ? p.Left + p.ShiftX : 0));
    PutI16(wid, static_cast<int16_t>(pic ? -p.Top : 0));
    // The advance is kept for blanks such as the figure space, which have no picture.
    PutI16(wid, static_cast<int16_t>(p.Present ? p.Advance : 0));
    PutI16(wid, 0);
  }
  PutI32(wid, static_cast<int32_t>(png.size()));
  wid.insert(wid.end(), png.begin(), png.end());
  return true;
}

// Stops at the first failed render or write, with error from that step; a font already written
// stays on disk.
bool MakeFonts(const std::string& outDir, std::string& error) {
  const std::string folder = kFontFolder;
  struct Job {
    FontSpec Spec;
    const char* Out;
  };
  // Only the game font gets tabular digits and the figure space; DigitAdvance 0 switches both off
  // for the promo font.
  const Job jobs[] = {
      {{folder + kGameFontFile, kGameFontEmPixels, kGameDigitAdvance}, "/data/_fontg/Trebuchet MS.wid"},
      {{folder + kPromoFontFile, kPromoFontEmPixels, 0}, "/data/_fontl/Arial.wid"},
  };
  for (const Job& job : jobs) {
    Bytes wid;
    if (!RenderWidFont(job.Spec, wid, error) || !WriteBytes(outDir + job.Out, wid, error)) return false;
  }
  return true;
}

}  // namespace forge
