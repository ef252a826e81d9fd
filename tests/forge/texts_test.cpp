// The tables of texts: every language says everything, English in Latin letters, the file format, the fonts'
// code, the language a locale asks for, and what the generator makes of a second language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "texts/texts.h"

namespace fs = std::filesystem;

namespace {

// Looks at bytes only: any byte from 0xD0 to 0xD3 counts, whether or not the text around it is
// valid UTF-8. Latin letters and the continuation bytes 0x80..0xBF never fall in that range.
bool HoldsCyrillic(const std::string& utf8) {
  // Every Cyrillic letter is U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
  for (unsigned char c : utf8)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

// Reads in binary, so CR LF and stray bytes are compared exactly as stored.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Russian table is the reference. Each table must hold every Russian key, must not leave a key
// empty where the Russian text has words, and must hold no key that Russian lacks.
TEST(Texts, EveryLanguageHasEveryKeyAndNoOther) {
  const texts::Table* ru = texts::FindLanguage("ru");
  const texts::Table* en = texts::FindLanguage("en");
  ASSERT_TRUE(ru && en);
  EXPECT_EQ(texts::Languages().front().Code, "ru") << "the game's own language comes first";
  // More than a hundred lines keeps an empty or cut-short Russian table from passing the
  // comparison trivially.
  EXPECT_GT(ru->Lines.size(), 100u);
  for (const texts::Table& table : texts::Languages()) {
    for (const auto& [key, text] : ru->Lines) {
      const std::string* found = table.Find(key);
      ASSERT_NE(found, nullptr) << table.Code << " lacks " << key;
      if (!text.empty()) {
        EXPECT_FALSE(found->empty()) << table.Code << " leaves " << key << " empty";
      }
    }
    // This reverse pass finds keys that only this table has, which the loop above cannot see.
    for (const auto& [key, text] : table.Lines) EXPECT_NE(ru->Find(key), nullptr) << table.Code << ": " << key;
  }
  // The built-in tables are the files as written: no line of them is lost to a fault of the format.
  for (const texts::detail::BuiltInFile& file : texts::detail::BuiltInFiles()) {
    std::vector<std::string> errors;
    // The parsed table is thrown away; only the errors list matters here.
    texts::ParseTable(file.Code, file.Text, errors);
    EXPECT_TRUE(errors.empty()) << file.Code << ": " << (errors.empty() ? "" : errors.front());
  }
}

TEST(Texts, EnglishHoldsNoCyrillicLetter) {
  const texts::Table* en = texts::FindLanguage("en");
  ASSERT_TRUE(en);
  for (const auto& [key, text] : en->Lines) EXPECT_FALSE(HoldsCyrillic(text)) << key << ": " << text;
  // The check itself sees one.
  EXPECT_TRUE(HoldsCyrillic("Level УРОВЕНЬ"));
  EXPECT_TRUE(HoldsCyrillic("ё"));
  // The dash, the guillemets and the ellipsis are multi-byte, but their lead bytes lie outside
  // 0xD0..0xD3.
  EXPECT_FALSE(HoldsCyrillic("Bonuses «+15» — 12 missiles…"));
}

TEST(Texts, TheFileFormat) {
  std::vector<std::string> errors;
  const texts::Table table = texts::ParseTable(
      "xx",
      "# a comment\r\n"
      "\n"
      "a=one\r\n"
      "b=two\\nlines and a \\\\ and \\t kept\n"
      "c==starts with equals\n"
      "no equals sign\n"
      "=no key\n"
      "a=again\n"
      "d=\xD0\x9F\xD1\x80\xD0\xB8\n"
      "e=\xD0 broken\n"
      "f=",
      errors);
  // Of the eleven lines only a, b, c, d and f make entries. The comment, the blank line, the two
  // lines without a key, the second a and the broken e make none.
  ASSERT_EQ(table.Lines.size(), 5u);
  EXPECT_EQ(*table.Find("a"), "one") << "the first of a key given twice stands; CR LF lines read as LF";
  EXPECT_EQ(*table.Find("b"), "two\nlines and a \\ and \\t kept");
  // The line splits at the first '=', so the text keeps the second one.
  EXPECT_EQ(*table.Find("c"), "=starts with equals");
  EXPECT_EQ(*table.Find("d"), "При");
  EXPECT_EQ(*table.Find("f"), "") << "the last line needs no line break";
  EXPECT_EQ(table.Find("e"), nullptr);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "xx.txt line 6: not key=text");
  EXPECT_EQ(errors[1], "xx.txt line 7: not key=text");
  EXPECT_EQ(errors[2], "xx.txt line 8: a is given twice");
  EXPECT_EQ(errors[3], "xx.txt line 10: not UTF-8");
}

TEST(Texts, TheFontsCode) {
  bool drawn = false;
  // Capitals map into the fonts' code (В to 0x82). Latin letters, digits and punctuation pass
  // unchanged, and drawn stays true.
  EXPECT_EQ(texts::ToFontCode("ВЫЙТИ? Ok 1", &drawn), "\x82\x9B\x89\x92\x88? Ok 1");
  EXPECT_TRUE(drawn);
  // а..п land at 0xA0.., р..я at 0xE0..0xEF, Ё at 0xF0 and ё at 0xF1.
  EXPECT_EQ(texts::ToFontCode("аппрояЁё", &drawn), "\xA0\xAF\xAF\xE0\xAE\xEF\xF0\xF1");
  EXPECT_TRUE(drawn);
  // Each character missing from the fonts becomes a single '?', whatever its byte length, and sets
  // drawn to false.
  EXPECT_EQ(texts::ToFontCode("a—b€\xFF", &drawn), "a?b??");
  EXPECT_FALSE(drawn) << "a dash, a sign and a stray byte are not in the fonts";
}

TEST(Texts, TheLanguageOfTheLocale) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* language;
  };
  // Fields run LC_ALL, LC_MESSAGES, LANG, and null means unset. The first variable that is set and
  // not empty decides. Any language other than Russian, and having no locale at all, give English.
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {nullptr, nullptr, "ru", "ru"},
      {nullptr, nullptr, "en_GB.UTF-8", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "en"},   // a language the game does not speak
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "en"},
      {"", "", "", "en"},
      {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", "en"},   // LC_ALL first
      {"", "ru_UA.UTF-8", "en_US.UTF-8", "ru"},               // then LC_MESSAGES, an empty one passed over
      {nullptr, "", "ru_RU.KOI8-R", "ru"},
      {nullptr, nullptr, "english", "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts::LanguageOfLocale(c.all, c.messages, c.lang), c.language)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Texts, TheLanguageOfTheRun) {
  ASSERT_TRUE(texts::SetLanguage("en"));
  EXPECT_EQ(texts::Text("menu.exit"), "Exit");
  EXPECT_EQ(texts::Printed("print.quit"), "QUIT THE GAME?");
  // A failed switch leaves the earlier language in force.
  EXPECT_FALSE(texts::SetLanguage("xx")) << "a language that is not built in changes nothing";
  EXPECT_EQ(texts::Language(), "en");
  EXPECT_EQ(texts::Text("no.such.key"), "");
  ASSERT_TRUE(texts::SetLanguage("ru"));
  EXPECT_EQ(texts::Text("menu.exit"), "Выход");
  // Printed gives the same text as Text, but already in the fonts' code, matching what ToFontCode
  // makes.
  EXPECT_EQ(texts::Printed("print.quit"), "\x82\x9B\x89\x92\x88 \x88\x87 \x88\x83\x90\x9B?");
}

TEST(Texts, TheGeneratedFolderOfASecondLanguageHoldsOnlyWhatDiffers) {
  // Each listed file must exist under lang/en and differ from the main folder's copy. The
  // existence assert comes first because two missing files would both read as empty and compare
  // equal.
  const fs::path game = QUORVANE_GAME_DIR, en = game / "lang" / "en";
  // Pictures and pages with words, in English.
  for (const char* file : {"data/MainMenu.dat", "data/Over1.png", "data/Pause.png", "wdata/about.html",
                           "wdata/about.txt", "wdata/exit.png"}) {
    ASSERT_TRUE(fs::is_regular_file(en / file)) << file;
    EXPECT_NE(ReadFile(en / file), ReadFile(game / file)) << file;
  }
  EXPECT_NE(ReadFile(en / "wdata/about.html").find("<html lang=\"en\">"), std::string::npos);
  EXPECT_FALSE(HoldsCyrillic(ReadFile(en / "wdata/about.html")));
  EXPECT_FALSE(HoldsCyrillic(ReadFile(en / "wdata/about.txt")));
  // What is the same in every language is not copied: the pieces, the sounds, the levels, the link files.
  for (const char* file : {"data/Blocks.dat", "data/Levels.dat", "moregames.url", "wdata/config.ini"})
    EXPECT_FALSE(fs::exists(en / file)) << file;
  EXPECT_FALSE(fs::exists(en / "sound"));
  EXPECT_FALSE(fs::exists(game / "lang" / ".en")) << "the scratch folder is gone";
}

}  // namespace
