// The game speaks in its own words: no text drawn into a picture, no text file of the working folder and no
// string or comment of the game's sources names another company's product or the company itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names that are not ours: genre words that are in fact products, and their makers. Lower case.
const std::vector<std::u32string> kNotOurs = {
    U"арканоид", U"arkanoid", U"taito", U"тайто", U"breakout", U"брейкаут", U"atari", U"атари",
    U"dx-ball", U"dxball", U"alawar", U"алавар",
};

// ---- Text as code points, folded to lower case (Latin and Cyrillic) -------------------------------------------
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c == 0x401) return 0x451;                    // Ё
  return c;
}

std::u32string FromUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = s[i];
    const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra >= s.size()) {  // a stray byte: keep the place, lose the letter
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += Fold(c);
    i += extra + 1;
  }
  return out;
}

// A byte string in the code of the game's fonts: Cyrillic capitals at their CP866 codes, the lower-case
// letters at CP866's codes and, as the name entry makes them, at capital + 32.
std::u32string FromFontCode(const std::string& s) {
  std::u32string out;
  for (unsigned char b : s) {
    char32_t c = U'\uFFFD';
    if (b < 0x80) c = b;
    else if (b <= 0x9F) c = 0x410 + (b - 0x80);
    else if (b <= 0xAF) c = 0x430 + (b - 0xA0);
    else if (b <= 0xBF) c = 0x440 + (b - 0xB0);
    else if (b >= 0xE0 && b <= 0xEF) c = 0x440 + (b - 0xE0);
    else if (b == 0xF0 || b == 0xF1) c = 0x451;
    out += Fold(c);
  }
  return out;
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The names of kNotOurs found in the text, comma-separated; empty when the text is clean.
std::string NamesIn(const std::u32string& text) {
  std::string found;
  for (const std::u32string& name : kNotOurs)
    if (text.find(name) != std::u32string::npos) found += (found.empty() ? "" : ", ") + Utf8(name);
  return found;
}

unsigned HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// ---- The string literals of a C++ source, escapes decoded -------------------------------------------------------
// Adjacent literals ("\x80\x90" "\x8A") are joined, as the compiler joins them; others are kept apart by a line
// break. Comments, character literals and raw strings are passed over (raw strings hold UTF-8 text, which the
// plain scan of the file sees).
std::string StringLiterals(const std::string& src) {
  std::string out;
  size_t lastEnd = std::string::npos;
  for (size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (c == '\'') {
      for (++i; i < src.size() && src[i] != '\'' && src[i] != '\n'; ++i)
        if (src[i] == '\\') ++i;
    } else if (c == '"' && i > 0 && src[i - 1] == 'R') {
      const size_t open = src.find('(', i);
      if (open == std::string::npos) break;
      const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
      i = src.find(close, open);
      if (i == std::string::npos) break;
      i += close.size() - 1;
    } else if (c == '"') {
      const bool joined = lastEnd != std::string::npos &&
                          src.find_first_not_of(" \t\r\n", lastEnd) == i;
      if (!joined) out += '\n';
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] != '\\' || i + 1 >= src.size()) {
          out += src[i];
          continue;
        }
        const char e = src[++i];
        if (e == 'x') {
          unsigned value = 0;
          while (i + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[i + 1])))
            value = value * 16 + HexDigit(src[++i]);
          out += static_cast<char>(value & 0xFF);
        } else if (e >= '0' && e <= '7') {
          unsigned value = e - '0';
          for (int k = 0; k < 2 && i + 1 < src.size() && src[i + 1] >= '0' && src[i + 1] <= '7'; ++k)
            value = value * 8 + (src[++i] - '0');
          out += static_cast<char>(value & 0xFF);
        } else {
          out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
      }
      lastEnd = i + 1;
    }
  }
  return out;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsTextFile(const fs::path& p) {
  static const std::vector<std::string> kTextKinds = {".txt", ".ini", ".url", ".desktop", ".xml",
                                                      ".html", ".htm", ".json", ".md", ".1"};
  std::string ext = p.extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const std::string& kind : kTextKinds)
    if (ext == kind) return true;
  return false;
}

// ---- Tests ------------------------------------------------------------------------------------------------------

TEST(OwnWords, TheCheckFindsTheNamesInEveryForm) {
  struct Case {
    std::u32string text;
    bool clean;
  };
  const Case cases[] = {
      {FromUtf8("КОСМИЧЕСКИЙ АРКАНОИД"), false},
      {FromUtf8("Space Arkanoid"), false},
      {FromUtf8("Бита, шар и космос"), true},
      // "АРКАНОИД" in the fonts' code, written as escapes in two joined literals.
      {FromFontCode(StringLiterals("x = \"\\x80\\x90\\x8A\" \"\\x80\\x8D\\x8E\\x88\\x84\";")), false},
      // Names in comments and character literals are not strings of the game.
      {FromFontCode(StringLiterals("// \\x80\\x90\\x8A\\x80\\x8D\\x8E\\x88\\x84\nchar q = '\"'; \"ok\"")), true},
      // A lower-case name entry at capital + 32: "арканоид".
      {FromFontCode("\xA0\xB0\xAA\xA0\xAD\xAE\xA8\xA4"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesIn(c.text).empty(), c.clean) << Utf8(c.text);
}

TEST(OwnWords, NoPictureTextNamesAnotherProduct) {
  const fs::path list = fs::path(QUORVANE_BINARY_DIR) / "texts.txt";
  std::ifstream in(list);
  ASSERT_TRUE(in) << "the generator wrote no list of its texts at " << list;
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) texts.push_back(line);
  // The list is the real one: the menu's items and the subtitle under the game's name are on it, in each language.
  for (const char* known : {"ru Новая игра", "ru Выход", "ru БИТА, ШАР И КОСМОС", "en New game", "en Exit"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), known), texts.end()) << known;
  for (const std::string& text : texts) EXPECT_EQ(NamesIn(FromUtf8(text)), "") << "picture text: " << text;
}

TEST(OwnWords, NoTextFileOfTheGameNamesAnotherProduct) {
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(QUORVANE_GAME_DIR)) {
    if (!e.is_regular_file() || !IsTextFile(e.path())) continue;
    ++files;
    EXPECT_EQ(NamesIn(FromUtf8(ReadFile(e.path()))), "") << e.path();
  }
  EXPECT_GE(files, 2) << "about.txt and config.ini at least";
}

TEST(OwnWords, NoSourceOfTheGameNamesAnotherProduct) {
  // Everything that is built into the game, the generator, the harness and the packaging; not the tests,
  // which hold the list of names above.
  const fs::path root = QUORVANE_SOURCE_DIR;
  int files = 0;
  for (const char* folder : {"app", "engine", "platform", "core", "shell", "sprites", "play", "pieces", "menus",
                             "online", "promo", "server", "forge", "harness", "levels", "packaging", "texts"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      if (!e.is_regular_file()) continue;
      ++files;
      const std::string src = ReadFile(e.path());
      EXPECT_EQ(NamesIn(FromUtf8(src)), "") << e.path();
      const std::string ext = e.path().extension().string();
      if (ext == ".cpp" || ext == ".h") {
        EXPECT_EQ(NamesIn(FromFontCode(StringLiterals(src))), "") << e.path() << " (a string in the fonts' code)";
      }
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
