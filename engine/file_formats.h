// The engine's own file formats, shared by the engine (reader) and the asset generator (writer).
// All numbers little-endian.
#pragma once

#include <cstdint>

// ".wid" bitmap font:
//   offset 0   char[4]  "WID1"
//   offset 4   int32    line height in atlas pixels (the height of a line at print scale 1)
//   offset 8   int32    ascent: pixels from the top of a line to the baseline
//   offset 12  int32    capital height in pixels (text is placed so that the middle of the capitals sits on y)
//   offset 16  WidGlyph glyphs[256]  one per byte code (CP866: Cyrillic capitals 0x80..0x9F,
//                                     lower case 0xA0..0xAF and 0xE0..0xEF; the name entry also uses 0xB0..0xBF
//                                     for the lower case letters capital + 32 of 0x90..0x9F)
//   then       int32    PNG size, then the PNG bytes of the glyph atlas (white glyphs on transparent)
// At print scale 1 one atlas pixel covers one screen pixel.
struct WidGlyph {
  int16_t x, y, w, h;        // rectangle in the atlas; w = 0 for a glyph with no picture
  int16_t bearingX;          // from the pen to the left edge of the picture
  int16_t bearingY;          // from the baseline up to the top edge of the picture
  int16_t advance;           // pen advance in pixels
  int16_t reserved;
};
static_assert(sizeof(WidGlyph) == 16);
constexpr char kWidMagic[4] = {'W', 'I', 'D', '1'};
// In a font with digits of one width, byte 0xFF is a blank exactly as wide as a digit (a figure space), so that
// numbers padded with it line up in columns.
constexpr unsigned char kFigureSpace = 0xFF;

// ".x" mesh: a text file; the engine only needs the quad's half size.
//   line 1: "xof 0303txt 0032"
//   a line "Quad <half width> <half height>" (mesh units); "data/sprite.x" holds "Quad 0.8 0.8".
// Any other line is ignored. A file without a Quad line is refused.

// ".dds": an uncompressed 32-bit DDS (DDPF_RGB | DDPF_ALPHAPIXELS, masks 00FF0000 0000FF00 000000FF FF000000),
// 128-byte header, top row first, no mip-maps needed.
