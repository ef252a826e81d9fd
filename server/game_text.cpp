// Font code to UTF-8.
#include "server/game_text.h"

namespace {
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char32_t CodePoint(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte <= 0xBF) return U'А' + (byte - 0x80);   // А..Я, а..п, and р..я at 0xB0..0xBF as the font draws them
  if (byte >= 0xE0 && byte <= 0xEF) return U'р' + (byte - 0xE0);  // р..я where plain CP866 has them
  if (byte == 0xF0) return U'Ё';
  if (byte == 0xF1) return U'ё';
  return U'\uFFFD';
}
}  // namespace

std::string GameTextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}
