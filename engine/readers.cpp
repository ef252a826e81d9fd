// Readers of the engine's own formats (the uncompressed DDS picture, the ".x" quad, the ".wid" font; layouts
// in file_formats.h) and the checks a PNG or JPEG passes before its decoder sees it. Plain functions over
// bytes; a file that does not hold what it claims is refused.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/internal.h"

namespace eng {

// Reads four bytes as an unsigned value with the lowest byte first, as the DDS and .wid headers
// store their numbers.
static uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The same four bytes with the highest byte first, as PNG stores its chunk lengths and sides.
static uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
static uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// Shift and width of a channel mask, to read any arrangement of channels in a 32-bit pixel. False for a mask
// this reader does not take: bits that are not one run, or a channel wider than 16 bits.
static bool MaskShift(uint32_t mask, int& shift, int& bits) {
  constexpr int kWidestChannel = 16;
  shift = 0;
  bits = 0;
  // A mask of zero means the pixel has no such channel: shift and width stay 0, and Channel then
  // gives 0.
  if (!mask) return true;
  while (!(mask & 1u)) { mask >>= 1; ++shift; }
  while (mask & 1u) { mask >>= 1; ++bits; }
  // Example: 0x00FF0000 gives shift 16 and 8 bits. 0x00FF00FF also gives 8 bits, but bits are left
  // over after the run, so it is refused.
  return mask == 0 && bits <= kWidestChannel;
}

static uint8_t Channel(uint32_t pixel, uint32_t mask, int shift, int bits) {
  if (!mask || !bits) return 0;
  uint32_t value = (pixel & mask) >> shift;
  uint32_t top = (1u << bits) - 1;                      // bits <= 16: value * 255 stays within 32 bits
  // Stretches the channel to 0..255. For example, a 5-bit value of 31 gives 255, and 16 gives 4080
  // / 31, which truncates to 131.
  return uint8_t(value * 255 / top);
}

bool ReadDds(const uint8_t* bytes, size_t size, Image& out) {
  constexpr size_t kHeader = 128;
  constexpr uint32_t kPixelFormatRgb = 0x40, kPixelFormatAlpha = 0x1, kPixelFormatFourCc = 0x4;
  if (!bytes || size < kHeader || std::memcmp(bytes, "DDS ", 4) != 0) return false;
  // Both the header and its pixel format must state their fixed sizes; any other layout is refused
  // before its fields are read.
  if (Le32(bytes + 4) != 124 || Le32(bytes + 76) != 32) return false;
  uint32_t height = Le32(bytes + 12), width = Le32(bytes + 16);
  uint32_t formatFlags = Le32(bytes + 80), bitCount = Le32(bytes + 88);
  if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide) return false;
  if ((formatFlags & kPixelFormatFourCc) || !(formatFlags & kPixelFormatRgb) || bitCount != 32) return false;
  uint32_t masks[4] = {Le32(bytes + 92), Le32(bytes + 96), Le32(bytes + 100),
                       (formatFlags & kPixelFormatAlpha) ? Le32(bytes + 104) : 0u};
  size_t rowBytes = size_t(width) * 4;
  // The pixel data after the 128-byte header must hold every row; any bytes beyond the rows are
  // ignored.
  if (size - kHeader < rowBytes * height) return false;
  int shifts[4], bits[4];
  for (int c = 0; c < 4; ++c)
    if (!MaskShift(masks[c], shifts[c], bits[c])) return false;
  // The size and pixels are written only after every check passes, so a refused file leaves `out`
  // as it was.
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

static bool SidesFit(uint32_t width, uint32_t height) {
  return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide;
}

bool PngIsWhole(const uint8_t* bytes, size_t size) {
  constexpr size_t kSignature = 8, kChunkFrame = 12;    // length, type, then the data, then the CRC
  constexpr uint32_t kLongestChunk = 0x7FFFFFFF;
  if (!bytes || size < kSignature || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", kSignature) != 0) return false;
  bool sized = false;
  // Walks chunk by chunk until IEND. The length check makes sure the next step never moves `at`
  // past `size`.
  for (size_t at = kSignature;;) {
    if (size - at < kChunkFrame) return false;
    uint32_t length = Be32(bytes + at);
    const uint8_t* type = bytes + at + 4;
    if (length > kLongestChunk || length > size - at - kChunkFrame) return false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // IHDR must be exactly 13 bytes, and its width and height must be within the engine's
      // largest side.
      if (length != 13 || !SidesFit(Be32(type + 4), Be32(type + 8))) return false;
      sized = true;
    }
    // A picture with an IEND but no IHDR before it is refused.
    if (std::memcmp(type, "IEND", 4) == 0) return sized;
    at += kChunkFrame + length;
  }
}

bool PngSize(const uint8_t* bytes, size_t size, int& width, int& height) {
  // Only a file whose first chunk is IHDR passes; its sides are read from fixed places after the
  // signature.
  constexpr size_t kHeaderEnd = 8 + 8 + 13;              // the signature, IHDR's length and type, its data
  if (!bytes || size < kHeaderEnd || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0 || Be32(bytes + 8) != 13 ||
      std::memcmp(bytes + 12, "IHDR", 4) != 0 || !SidesFit(Be32(bytes + 16), Be32(bytes + 20)))
    return false;
  width = int(Be32(bytes + 16));
  height = int(Be32(bytes + 20));
  return true;
}

bool JpegSizeFits(const uint8_t* bytes, size_t size) {
  if (!bytes || size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  // Looks through the segments for the first frame header and returns on it. Running out of bytes
  // first counts as failure.
  for (size_t at = 2; at + 4 <= size;) {
    if (bytes[at] != 0xFF) return false;                // segments follow one another directly
    uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) { ++at; continue; }             // fill byte
    // These markers stand alone, so only the two marker bytes are stepped over.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { at += 2; continue; }   // no length
    if (marker == 0xD9 || marker == 0xDA) return false; // image data or the end before any frame header
    uint32_t length = Be16(bytes + at + 2);
    // The length counts its own two bytes, so it is at least 2 and must fit within the bytes left.
    if (length < 2 || length > size - at - 2) return false;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // Frame-header markers, except the three excluded codes. The height is at at+5 and the width
    // at at+7, so the sides are passed to SidesFit width first.
    if (frame) return length >= 8 && SidesFit(Be16(bytes + at + 7), Be16(bytes + at + 5));
    at += 2 + length;
  }
  return false;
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
    // Only the first line that begins "Quad " (after spaces or tabs) is used. Every other line is
    // skipped.
    if (first == std::string::npos || line.compare(first, 5, "Quad ") != 0) continue;
    const char* cursor = line.c_str() + first + 5;
    char* after = nullptr;
    float w = std::strtof(cursor, &after);
    // strtof skips leading blanks. A line whose numbers cannot be read fails the whole file and
    // does not fall through to a later line.
    if (after == cursor) return false;
    cursor = after;
    float h = std::strtof(cursor, &after);
    if (after == cursor) return false;
    if (!(w > 0 && h > 0 && w <= kLargestQuadHalf && h <= kLargestQuadHalf)) return false;   // NaN fails too
    halfW = w;
    halfH = h;
    return true;
  }
  return false;
}

bool ReadWid(const uint8_t* bytes, size_t size, FontData& out) {
  constexpr size_t kGlyphs = 16 + 256 * sizeof(WidGlyph);
  // Layout: the magic, three 32-bit metrics, 256 glyph records, a 32-bit PNG size, then the PNG.
  // `kGlyphs` is the offset of that size.
  if (!bytes || size < kGlyphs + 4 || std::memcmp(bytes, kWidMagic, 4) != 0) return false;
  out.lineHeight = int32_t(Le32(bytes + 4));
  out.ascent = int32_t(Le32(bytes + 8));
  out.capHeight = int32_t(Le32(bytes + 12));
  // The ascent is stored but not range-checked.
  if (out.lineHeight <= 0 || out.lineHeight > 4096 || out.capHeight < 0 || out.capHeight > 4096) return false;
  for (int g = 0; g < 256; ++g) {
    const uint8_t* p = bytes + 16 + g * sizeof(WidGlyph);
    int16_t fields[8];
    // Each record is read as eight little-endian 16-bit signed fields, in the order the glyph is
    // filled.
    for (int f = 0; f < 8; ++f) fields[f] = int16_t(uint16_t(p[f * 2]) | uint16_t(p[f * 2 + 1]) << 8);
    WidGlyph& glyph = out.glyphs[g];
    glyph = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
    if (glyph.w < 0 || glyph.h < 0 || glyph.x < 0 || glyph.y < 0) return false;
  }
  uint32_t pngSize = Le32(bytes + kGlyphs);
  // The PNG must be non-empty and fit in the bytes after its size field; anything after it is
  // ignored.
  if (pngSize == 0 || pngSize > size - kGlyphs - 4) return false;
  out.atlas = SourceFromBytes({}, bytes + kGlyphs + 4, pngSize);
  return out.atlas != nullptr;
}

}  // namespace eng
