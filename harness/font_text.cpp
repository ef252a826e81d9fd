// The reading of game text as UTF-8.
#include "harness/font_text.h"

std::string FontTextToUtf8(std::string_view fontText) {
  std::string out;
  auto cyrillic = [&out](unsigned codePoint) {      // U+0400 .. U+04FF: two bytes
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  };
  for (unsigned char c : fontText) {
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (c >= 0x80 && c <= 0x9F) cyrillic(0x410 + (c - 0x80));   // А .. Я
    else if (c >= 0xA0 && c <= 0xBF) cyrillic(0x430 + (c - 0xA0));   // а .. я (capital + 32)
    else if (c >= 0xE0 && c <= 0xEF) cyrillic(0x440 + (c - 0xE0));   // р .. я at CP866's codes
    else if (c == 0xF0) cyrillic(0x401);                             // Ё
    else if (c == 0xF1) cyrillic(0x451);                             // ё
    else out += '?';
  }
  return out;
}
