// The game's font code as Unicode, and HTML escaping.
#include "online/game_text.h"

namespace {
// Writes one, two or three UTF-8 bytes by the size of the code. Every letter FontLetter returns is
// below 0x800, so a Cyrillic letter takes two bytes: U'А' (0x410) gives 0xC0|0x10 = 0xD0, then
// 0x80|0x10 = 0x90.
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
}  // namespace

char32_t FontLetter(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7E) return byte;
  if (byte >= 0x80 && byte <= 0xAF) return U'А' + (byte - 0x80);   // А..Я, а..п
  if (byte >= 0xB0 && byte <= 0xBF) return U'р' + (byte - 0xB0);   // р..я as capital + 32
  if (byte >= 0xE0 && byte <= 0xEF) return U'р' + (byte - 0xE0);   // р..я where plain CP866 has them
  if (byte == 0xF0) return U'Ё';
  if (byte == 0xF1) return U'ё';
  return 0;
}

std::string FontTextToUtf8(std::string_view text, std::string_view missing) {
  std::string out;
  // Twice the input size, since each Cyrillic letter grows from one byte to two.
  out.reserve(text.size() * 2);
  for (char c : text) {
    // Zero marks a byte with no letter. Byte 0 itself falls outside every range of FontLetter, so
    // no drawable letter is mistaken for it.
    if (const char32_t letter = FontLetter(static_cast<unsigned char>(c)))
      AppendUtf8(out, letter);
    else
      out += missing;
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}
