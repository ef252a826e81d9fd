// Texts of the menus written as readable Russian in the source and turned, while compiling, into the bytes the
// game's bitmap fonts draw: CP866 (А..Я 0x80..0x9F, а..п 0xA0..0xAF, р..я 0xE0..0xEF, Ё 0xF0, ё 0xF1) and
// ASCII as it is. A letter the fonts do not have stops the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct FontText {
  char Bytes[48] = {};
  std::size_t Length = 0;
  constexpr std::string_view View() const { return {Bytes, Length}; }
  constexpr const char* CStr() const { return Bytes; }  // zero-terminated
};

namespace font_text_detail {
consteval char Cp866Byte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= U'А' && c <= U'Я') return static_cast<char>(0x80 + (c - U'А'));
  if (c >= U'а' && c <= U'п') return static_cast<char>(0xA0 + (c - U'а'));
  if (c >= U'р' && c <= U'я') return static_cast<char>(0xE0 + (c - U'р'));
  if (c == U'Ё') return static_cast<char>(0xF0);
  if (c == U'ё') return static_cast<char>(0xF1);
  throw "a letter the game's fonts do not draw";
}
}  // namespace font_text_detail

// Cp866(u8"ВЫЙТИ?") gives the six bytes 0x82 0x9B 0x89 0x92 0x88 '?'.
consteval FontText Cp866(std::u8string_view utf8) {
  FontText text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t extra = 0;
    if (lead >= 0xF0) {
      c = lead & 0x07;
      extra = 3;
    } else if (lead >= 0xE0) {
      c = lead & 0x0F;
      extra = 2;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F;
      extra = 1;
    }
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    if (text.Length + 1 >= sizeof(text.Bytes)) throw "a text too long for a menu line";
    text.Bytes[text.Length++] = font_text_detail::Cp866Byte(c);
  }
  return text;
}
