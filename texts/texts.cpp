// The tables of texts, the fonts' code and the language of the run.
#include "texts/texts.h"

#include <algorithm>
#include <map>

namespace texts {
namespace {

// The next character of valid UTF-8 at text[i] (i moves past it); false for bytes that are not UTF-8.
bool NextCharacter(std::string_view text, size_t& i, char32_t& c) {
  // Decoding reads the lead byte first: below 0x80 is a whole character, C2..DF, E0..EF and F0..F4
  // start two-, three- and four-byte sequences, and anything else (a stray continuation byte, C0,
  // C1, F5..FF) is refused. On refusal `i` is left where it was.
  const auto lead = static_cast<unsigned char>(text[i]);
  int extra = 0;
  if (lead < 0x80) {
    c = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    c = lead & 0x1F;
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    c = lead & 0x0F;
    extra = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    c = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // The last continuation byte sits at i + extra, so it must be below size. Example: a two-byte
  // lead at the final byte has i + 1 == size and is refused before anything past the end is read.
  if (extra > 0 && i + extra >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms decode below the least value for their length and are refused. For example, E0
  // 80 80 gives 0, below 0x800. F4 90 80 80 gives 0x110000, above the Unicode range. UTF-16
  // surrogates are refused too.
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

bool IsUtf8(std::string_view text) {
  char32_t c = 0;
  for (size_t i = 0; i < text.size();)
    if (!NextCharacter(text, i, c)) return false;
  return true;
}

// Only `\n` and `\\` are escapes. Any other backslash, such as `\t` or a lone trailing one, is
// copied as it stands. The `++i` consumes the escape's second character.
std::string Unescape(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == '\\')) {
      out += value[++i] == 'n' ? '\n' : '\\';
    } else {
      out += value[i];
    }
  }
  return out;
}

// Only built-in files whose code is two or three lowercase ASCII letters become language tables.
// Others are skipped.
bool IsLanguageCode(std::string_view code) {
  return code.size() >= 2 && code.size() <= 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

struct Run {
  const Table* Chosen = nullptr;
  const Table* Base = nullptr;
  std::map<std::string, std::string, std::less<>> Printed;       // key -> font bytes, of the chosen language
  std::map<std::string, std::string, std::less<>> BasePrinted;   // the same of the base language
};

Run& TheRun() {
  // The lambda runs once, on first use. Both pointers start at the base table, so Text() works
  // before any SetLanguage call. Both stay null when no base table is built in.
  static Run run = [] {
    Run r;
    r.Base = FindLanguage(kBaseLanguage);
    r.Chosen = r.Base;
    return r;
  }();
  return run;
}

// Both maps are rebuilt together, one entry per print slot. Printed and BasePrinted test only
// `Printed` for emptiness to decide whether to fill.
void FillPrinted(Run& run) {
  run.Printed.clear();
  run.BasePrinted.clear();
  for (const PrintSlot& slot : PrintSlots()) {
    run.Printed[slot.Key] = ToFontCode(Text(slot.Key));
    const std::string* base = run.Base ? run.Base->Find(slot.Key) : nullptr;
    // With no base table, each key still gets an entry, an empty string.
    run.BasePrinted[slot.Key] = base ? ToFontCode(*base) : std::string();
  }
}

}  // namespace

// A linear search that returns the first match. Callers keep the pointer, which holds only while
// `Lines` is not changed.
const std::string* Table::Find(std::string_view key) const {
  for (const auto& [k, v] : Lines)
    if (k == key) return &v;
  return nullptr;
}

Table ParseTable(std::string_view code, std::string_view text, std::vector<std::string>& errors) {
  Table table;
  table.Code = code;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // When the last line has no newline, end == size, so start becomes size + 1 and the loop ends.
    start = end + 1;
    ++number;
    // CRLF files lose the carriage return before the empty and `#` tests.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = std::string(code) + ".txt line " + std::to_string(number) + ": ";
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      errors.push_back(where + "not key=text");
      continue;
    }
    const std::string key(line.substr(0, equals));
    // The whole line is checked, key and value alike, before the key is looked up.
    if (!IsUtf8(line)) {
      errors.push_back(where + "not UTF-8");
      continue;
    }
    // The first occurrence of a key wins. A later one is reported and dropped.
    if (table.Find(key)) {
      errors.push_back(where + key + " is given twice");
      continue;
    }
    table.Lines.emplace_back(key, Unescape(line.substr(equals + 1)));
  }
  return table;
}

const std::vector<Table>& Languages() {
  static const std::vector<Table> tables = [] {
    std::vector<Table> all;
    for (const detail::BuiltInFile& file : detail::BuiltInFiles()) {
      if (!IsLanguageCode(file.Code)) continue;
      std::vector<std::string> errors;   // the generator refuses a table with errors: none reach a game
      all.push_back(ParseTable(file.Code, file.Text, errors));
    }
    std::sort(all.begin(), all.end(), [](const Table& a, const Table& b) {
      // When exactly one of the pair is the base language, that one sorts first. Otherwise codes
      // compare alphabetically, for example ru, de, en.
      if ((a.Code == kBaseLanguage) != (b.Code == kBaseLanguage)) return a.Code == kBaseLanguage;
      return a.Code < b.Code;
    });
    return all;
  }();
  return tables;
}

const Table* FindLanguage(std::string_view code) {
  for (const Table& table : Languages())
    if (table.Code == code) return &table;
  return nullptr;
}

const std::vector<PrintSlot>& PrintSlots() {
  // The lengths the dialog, the name entry and the level's caption were laid out for.
  static const std::vector<PrintSlot> slots = {
      {"print.quit", 14},          {"print.leave_game", 13},      {"print.send.1", 19},
      {"print.send.2", 21},        {"print.clear_records", 17},   {"print.sending", 23},
      {"print.send_failed.1", 23}, {"print.send_failed.2", 21},   {"print.entry.score", 14},
      {"print.entry.name", 17},    {"print.entry.comment", 12},   {"print.level", 8},
      {"print.level_complete", 16}, {"keyboard.letters", 32},   {"print.watch", 6},
      {"print.watch_paused", 5},   {"print.records.watch_hint", 33},
      {"print.sets.title", 28},    {"print.sets.builtin", 36},    {"print.sets.levels", 16},
      {"print.sets.hint", 44},     {"print.records.default_name", 10},
      // The level editor's lines, each printed in a place of its own.
      {"print.editor.caption", 16}, {"print.editor.level", 9}, {"print.editor.set", 5}, {"print.editor.lane", 14},
      {"print.editor.blocks", 22}, {"print.editor.obstacles", 21}, {"print.editor.moving", 12},
      {"print.editor.leg", 4}, {"print.editor.path", 41}, {"print.editor.levels", 17}, {"print.editor.new", 5},
      {"print.editor.copy", 5}, {"print.editor.up", 4}, {"print.editor.down", 4}, {"print.editor.delete", 5},
      {"print.editor.undo", 8}, {"print.editor.redo", 7}, {"print.editor.save", 9}, {"print.editor.play", 6},
      {"print.editor.title", 9}, {"print.editor.ok", 25}, {"print.editor.marked", 38}, {"print.editor.hint.1", 85},
      {"print.editor.hint.2", 87},
      {"print.editor.last_level", 39}, {"print.editor.nothing_to_undo", 16}, {"print.editor.nothing_to_redo", 18},
      {"print.editor.not_saved", 13}, {"print.editor.saved", 14}, {"print.editor.fix_first", 66},
      {"print.editor.not_played", 27}, {"print.editor.playing", 28}, {"print.editor.unsaved", 75},
  };
  return slots;
}

std::string ToFontCode(std::string_view utf8, bool* allDrawn) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    // NextCharacter leaves `i` unmoved on a bad byte. Skipping one byte here avoids looping
    // forever. U+FFFD then falls through to '?' and clears `all`.
    if (!NextCharacter(utf8, i, c)) {
      ++i;
      c = U'\uFFFD';
    }
    // 0x7F and control characters, including '\n', are not drawn and become '?'.
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (c >= U'А' && c <= U'Я') out += static_cast<char>(0x80 + (c - U'А'));
    else if (c >= U'а' && c <= U'п') out += static_cast<char>(0xA0 + (c - U'а'));
    else if (c >= U'р' && c <= U'я') out += static_cast<char>(0xE0 + (c - U'р'));
    else if (c == U'Ё') out += '\xF0';
    else if (c == U'ё') out += '\xF1';
    else {
      out += '?';
      all = false;
    }
  }
  if (allDrawn) *allDrawn = all;
  return out;
}

std::string LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* locale = nullptr;
  // The order of the list gives LC_ALL priority over LC_MESSAGES over LANG. A set but empty
  // variable counts as unset.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (!locale) return "en";
  // Any value beginning with "ru" gives Russian, whatever follows.
  if (std::string_view(locale).starts_with("ru")) return "ru";
  std::string code;
  // At most three leading lowercase letters are taken. Examples: "de_DE.UTF-8" gives "de", "pt"
  // gives "pt", and "C.UTF-8" gives nothing.
  for (const char* p = locale; *p >= 'a' && *p <= 'z' && code.size() < 3; ++p) code += *p;
  // The letters must end the value or be followed by `_`, `.` or `@`, and the language must be
  // built in. So "de_DE" gives "de" when a de table exists, while "german" gives "en" because four
  // letters are not a code.
  if (code.size() >= 2 && (locale[code.size()] == '\0' || locale[code.size()] == '_' || locale[code.size()] == '.' ||
                           locale[code.size()] == '@') && FindLanguage(code))
    return code;
  return "en";
}

bool SetLanguage(std::string_view code) {
  const Table* table = FindLanguage(code);
  if (!table) return false;
  Run& run = TheRun();
  run.Chosen = table;
  // The printed lines are recomputed right away, so Printed() never returns lines of the previous
  // language.
  FillPrinted(run);
  return true;
}

const std::string& Language() {
  static const std::string none;
  const Run& run = TheRun();
  // Chosen is null only when no base table is built in. An empty code is returned then.
  return run.Chosen ? run.Chosen->Code : none;
}

const std::string& Text(std::string_view key) {
  static const std::string none;
  const Run& run = TheRun();
  // The chosen table is searched first and then the base table. When the chosen language is the
  // base, the base is searched twice, with the same result.
  if (run.Chosen)
    if (const std::string* text = run.Chosen->Find(key)) return *text;
  if (run.Base)
    if (const std::string* text = run.Base->Find(key)) return *text;
  return none;
}

const std::string& Printed(std::string_view key) {
  static const std::string none;
  Run& run = TheRun();
  // Filling on first use lets Printed work without SetLanguage, giving the base language's lines.
  if (run.Printed.empty()) FillPrinted(run);
  const auto found = run.Printed.find(key);
  return found != run.Printed.end() ? found->second : none;
}

const std::string& BasePrinted(std::string_view key) {
  static const std::string none;
  Run& run = TheRun();
  // BasePrinted is filled together with Printed, so the same emptiness test covers it.
  if (run.Printed.empty()) FillPrinted(run);
  const auto found = run.BasePrinted.find(key);
  return found != run.BasePrinted.end() ? found->second : none;
}

}  // namespace texts
