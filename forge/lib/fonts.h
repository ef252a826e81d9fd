// The two bitmap fonts of the game (".wid"): the game and overlay font and the exit screen's font.
#pragma once

#include <string>

#include "engine/file_formats.h"
#include "forge/lib/output.h"

namespace forge {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kGameFontFile = "DejaVuSans-Bold.ttf";  // "data\_fontg\Trebuchet MS.wid"
constexpr const char* kPromoFontFile = "DejaVuSans.ttf";      // "data\_fontl\Arial.wid"
// Size basis: at print scale 1 one atlas pixel is one screen pixel.
constexpr double kGameFontEmPixels = 42.0;   // capitals about 30 px high
constexpr double kPromoFontEmPixels = 42.0;
// The play overlay centres numbers as 1.4 text units (35 px) a character: the game font's digits are
// all exactly that wide.
constexpr int kGameDigitAdvance = 35;
constexpr int kAtlasWidth = 512;

struct FontSpec {
  std::string TtfPath;
  double EmPixels;
  int DigitAdvance;  // 0: the font's own digit widths
};

// Renders the whole ".wid" file; false (and why) on a missing font or a rendering failure.
bool RenderWidFont(const FontSpec& spec, Bytes& wid, std::string& error);

// Writes data/_fontg/Trebuchet MS.wid and data/_fontl/Arial.wid under outDir.
bool MakeFonts(const std::string& outDir, std::string& error);

}  // namespace forge
