// The game's text as others read it: the byte code of the game's fonts as Unicode letters and UTF-8, and text
// made safe for an HTML page. Shared by the game's harness, the asset generator and the score server.
#pragma once

#include <string>
#include <string_view>

// The letter the game's fonts draw for a byte of game text: ASCII 0x20..0x7E, the Cyrillic capitals А..Я at
// CP866's 0x80..0x9F, а..п at 0xA0..0xAF, р..я both at 0xB0..0xBF (capital + 32, as the name entry makes them)
// and at CP866's 0xE0..0xEF, Ё 0xF0 and ё 0xF1; 0 for a byte with no letter.
char32_t FontLetter(unsigned char byte);
// Game text as UTF-8; each byte with no letter becomes `missing`.
std::string FontTextToUtf8(std::string_view text, std::string_view missing);
// & < > " ' as HTML entities.
std::string HtmlEscape(std::string_view text);
