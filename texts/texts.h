// The game's words in every language it speaks: one table per language (texts/<code>.txt, key=value one a line,
// UTF-8), built into the game and the asset generator. Russian is the game's own language: its pictures and
// files sit in data/ and wdata/; another language's pictures and files that differ sit in lang/<code>/.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace texts {

inline constexpr const char* kBaseLanguage = "ru";

struct Table {
  std::string Code;                                         // "ru", "en"
  std::vector<std::pair<std::string, std::string>> Lines;   // key, UTF-8 text, in the file's order
  const std::string* Find(std::string_view key) const;      // null when the table lacks the key
};

// Reads a table: `key=value` lines, `#` comments and blank lines skipped; in a value `\n` is a line break and
// `\\` a backslash. A line without `=`, an empty key, a key given twice or text that is not UTF-8 is an error
// (one message naming the line); the good lines are kept.
Table ParseTable(std::string_view code, std::string_view text, std::vector<std::string>& errors);

// Every language built in, the base language first, then by code.
const std::vector<Table>& Languages();
const Table* FindLanguage(std::string_view code);

// The lines the game prints in its menu font, with the most font bytes their places on screen take.
struct PrintSlot {
  const char* Key;
  int Bytes;
};
const std::vector<PrintSlot>& PrintSlots();

// UTF-8 to the bytes of the game's bitmap fonts: ASCII as it is, the Cyrillic letters at their CP866 codes
// (А..Я 0x80..0x9F, а..п 0xA0..0xAF, р..я 0xE0..0xEF, Ё 0xF0, ё 0xF1). A character the fonts do not draw
// becomes '?' and clears *allDrawn.
std::string ToFontCode(std::string_view utf8, bool* allDrawn = nullptr);

// The language of the locale (the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty): Russian for
// "ru..." and, for another language that is built in, that one; English for anything else.
std::string LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// ---- The language of this run ----------------------------------------------------------------------------------
// False (and nothing changes) for a language that is not built in.
bool SetLanguage(std::string_view code);
const std::string& Language();
// The text of `key` in the language of this run, the base language's when that table lacks it; empty when
// neither has it.
const std::string& Text(std::string_view key);
// The same in the fonts' code, as the game prints it (the keys of PrintSlots()).
const std::string& Printed(std::string_view key);
// The base language's printed line of `key`, whose place on screen the others' lines are centred on.
const std::string& BasePrinted(std::string_view key);

namespace detail {
struct BuiltInFile {
  const char* Code;
  const char* Text;
};
const std::vector<BuiltInFile>& BuiltInFiles();   // made at build time from texts/*.txt
}  // namespace detail

}  // namespace texts
