// Readers of the engine's own formats: the uncompressed DDS picture and the ".x" quad (layouts in
// file_formats.h). Plain functions over bytes; a file that does not hold what it claims is refused.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/internal.h"

namespace eng {

static uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Shift and width of a channel mask, to read any arrangement of 8-bit channels in a 32-bit pixel.
static void MaskShift(uint32_t mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (!mask) return;
  while (!(mask & 1u)) { mask >>= 1; ++shift; }
  while (mask & 1u) { mask >>= 1; ++bits; }
}

static uint8_t Channel(uint32_t pixel, uint32_t mask, int shift, int bits) {
  if (!mask || !bits) return 0;
  uint32_t value = (pixel & mask) >> shift;
  uint32_t top = (1u << bits) - 1;
  return uint8_t(value * 255 / top);
}

bool ReadDds(const uint8_t* bytes, size_t size, Image& out) {
  constexpr size_t kHeader = 128;
  constexpr uint32_t kPixelFormatRgb = 0x40, kPixelFormatAlpha = 0x1, kPixelFormatFourCc = 0x4;
  constexpr uint32_t kLargest = 16384;
  if (!bytes || size < kHeader || std::memcmp(bytes, "DDS ", 4) != 0) return false;
  if (Le32(bytes + 4) != 124 || Le32(bytes + 76) != 32) return false;
  uint32_t height = Le32(bytes + 12), width = Le32(bytes + 16);
  uint32_t formatFlags = Le32(bytes + 80), bitCount = Le32(bytes + 88);
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return false;
  if ((formatFlags & kPixelFormatFourCc) || !(formatFlags & kPixelFormatRgb) || bitCount != 32) return false;
  uint32_t masks[4] = {Le32(bytes + 92), Le32(bytes + 96), Le32(bytes + 100),
                       (formatFlags & kPixelFormatAlpha) ? Le32(bytes + 104) : 0u};
  size_t rowBytes = size_t(width) * 4;
  if (size - kHeader < rowBytes * height) return false;
  int shifts[4], bits[4];
  for (int c = 0; c < 4; ++c) MaskShift(masks[c], shifts[c], bits[c]);
  out.width = int(width);
  out.height = int(height);
  out.rgba.resize(rowBytes * height);
  const uint8_t* src = bytes + kHeader;
  uint8_t* dst = out.rgba.data();
  for (size_t i = 0; i < size_t(width) * height; ++i, src += 4, dst += 4) {
    uint32_t pixel = Le32(src);
    for (int c = 0; c < 3; ++c) dst[c] = Channel(pixel, masks[c], shifts[c], bits[c]);
    dst[3] = masks[3] ? Channel(pixel, masks[3], shifts[3], bits[3]) : 255;
  }
  return true;
}

bool ReadMeshX(const char* text, size_t size, float& halfW, float& halfH) {
  if (!text) return false;
  std::string all(text, size);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.compare(first, 5, "Quad ") != 0) continue;
    const char* cursor = line.c_str() + first + 5;
    char* after = nullptr;
    float w = std::strtof(cursor, &after);
    if (after == cursor) return false;
    cursor = after;
    float h = std::strtof(cursor, &after);
    if (after == cursor) return false;
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return false;
    halfW = w;
    halfH = h;
    return true;
  }
  return false;
}

bool ReadWid(const uint8_t* bytes, size_t size, FontData& out) {
  constexpr size_t kGlyphs = 16 + 256 * sizeof(WidGlyph);
  if (!bytes || size < kGlyphs + 4 || std::memcmp(bytes, kWidMagic, 4) != 0) return false;
  out.lineHeight = int32_t(Le32(bytes + 4));
  out.ascent = int32_t(Le32(bytes + 8));
  out.capHeight = int32_t(Le32(bytes + 12));
  if (out.lineHeight <= 0 || out.lineHeight > 4096 || out.capHeight < 0 || out.capHeight > 4096) return false;
  for (int g = 0; g < 256; ++g) {
    const uint8_t* p = bytes + 16 + g * sizeof(WidGlyph);
    int16_t fields[8];
    for (int f = 0; f < 8; ++f) fields[f] = int16_t(uint16_t(p[f * 2]) | uint16_t(p[f * 2 + 1]) << 8);
    WidGlyph& glyph = out.glyphs[g];
    glyph = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
    if (glyph.w < 0 || glyph.h < 0 || glyph.x < 0 || glyph.y < 0) return false;
  }
  uint32_t pngSize = Le32(bytes + kGlyphs);
  if (pngSize == 0 || pngSize > size - kGlyphs - 4) return false;
  out.atlas = SourceFromBytes({}, bytes + kGlyphs + 4, pngSize);
  return out.atlas != nullptr;
}

}  // namespace eng
