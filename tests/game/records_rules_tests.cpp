// The records table's rules: where a new score goes, how a name is typed, clearing the table, and the texts of
// the name entry and the yes/no dialog fitting their frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/saved_files.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/file_formats.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/key_name.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/platform.h"
#include "play_fixture.h"
#include "texts/texts.h"

namespace fs = std::filesystem;

namespace {
// Scores 10000 down to 1000 under the default name.
void UseDefaultTable() { Records = DefaultRecords(); }

std::vector<int32_t> Scores() {
  std::vector<int32_t> scores;
  for (const RecordEntry& entry : Records.Entries) scores.push_back(entry.Score);
  return scores;
}

constexpr char kBy = '\x81', kRy = '\x90', kYa = '\x9F';  // Б Р Я
}  // namespace

TEST(InsertRank, ANewScoreGoesBelowEqualScoresAndPushesTheLastOut) {
  struct Case { int32_t score; int rank; std::vector<int32_t> after; } cases[] = {
    {5000, 7, {10000, 9000, 8000, 7000, 6000, 5000, 5000, 4000, 3000, 2000}},
    {1001, 10, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1001}},
    {10001, 1, {10001, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}},
    {1000, 0, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}},   // equal to the last: no entry
    {-5, 0, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}},
  };
  for (const Case& c : cases) {
    UseDefaultTable();
    const int rank = RecordRank(c.score);
    EXPECT_EQ(rank, c.rank) << c.score;
    InsertRecord(Records, rank, "\xA0\xA1", c.score);   // rank 0 leaves the table as it is
    EXPECT_EQ(Scores(), c.after) << c.score;
    if (rank > 0) {
      EXPECT_EQ(Records.Entries[rank - 1].Name.Text(), "\xA0\xA1");
      EXPECT_EQ(Records.Entries[rank - 1].Padding, 0);
    }
  }
  // The entry pushed down keeps its name; the one above the new one is untouched.
  UseDefaultTable();
  Records.Entries[5].Name.Assign("\x80\x81");
  Records.Entries[6].Name.Assign("\x82");
  InsertRecord(Records, 7, "", 5000);
  EXPECT_EQ(Records.Entries[5].Name.Text(), "\x80\x81");
  EXPECT_EQ(Records.Entries[6].Name.Length, 0);       // an empty name is an entry all the same
  EXPECT_EQ(Records.Entries[7].Name.Text(), "\x82");
}

TEST(Typing, LetterKeysTypeCapitalsWithShiftAndLowerCaseWithout) {
  struct Case { const char* before; int code; bool shift; const char* after; } cases[] = {
    {"", 16, true, "\x89"},                    // Й
    {"", 16, false, "\xA9"},                   // й: the capital's byte + 32
    {"", 35, false, "\xB0"},                   // р: 0x90 + 32, drawn as р by the menu font
    {"", 44, false, "\xBF"},                   // я
    {"", 44, true, "\x9F"},                    // Я
    {"\x80", 52, false, "\x80\xBE"},           // ю after А
    {"", 2, false, ""},                        // digits are not typed
    {"", 11, true, ""},
    {"\x80", 57, false, "\x80"},               // nor Space
    {"\x80", 28, false, "\x80"},               // Enter is no letter
    {"\x80", 12, false, "\x80"},               // nor "-"
    {"\x80\x81", 14, false, "\x80"},           // Backspace removes the last byte
    {"", 14, false, ""},                       // Backspace on an empty field does nothing
    {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89", 30, false, "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89"},  // an 11th
    {"\x80\x81\x82\x83\x84\x85\x86\x87\x88", 30, false, "\x80\x81\x82\x83\x84\x85\x86\x87\x88\xB4"},       // the 10th
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeKey(c.before, c.code, c.shift), c.after) << "key " << c.code << " shift " << c.shift;
  // Every letter key types one byte; every other code types nothing.
  for (int code = 1; code <= 255; ++code)
    EXPECT_EQ(TypeKey("", code, true).size(), IsLetterKey(code) ? 1u : 0u) << code;
  EXPECT_EQ(TypeKey("", 35, true), std::string(1, kRy));
  EXPECT_EQ(TypeKey("", 51, true), std::string(1, kBy));
  EXPECT_EQ(TypeKey("", 44, true), std::string(1, kYa));
}

TEST(Typing, InEnglishTheKeysTypeTheLatinLettersOfAUsKeyboard) {
  ASSERT_TRUE(texts::SetLanguage("en"));
  struct Case { const char* before; int code; bool shift; const char* after; } cases[] = {
    {"", 16, true, "Q"},     {"", 16, false, "q"},    {"", 30, true, "A"},   {"", 38, false, "l"},
    {"", 44, false, "z"},    {"", 50, true, "M"},     {"Ab", 25, false, "Abp"},
    {"", 26, true, ""},      {"", 27, false, ""},     // [ and ] are no letters
    {"", 39, false, ""},     {"", 40, true, ""},      // ; and '
    {"", 51, false, ""},     {"", 52, true, ""},      // , and .
    {"\x80", 17, false, "\x80w"},                     // a Russian name goes on in Latin letters
    {"abcdefghij", 18, false, "abcdefghij"},          // the 11th letter
    {"ab", 14, false, "a"},                           // Backspace
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeKey(c.before, c.code, c.shift), c.after) << "key " << c.code << " shift " << c.shift;
  // The options page names the letter keys as an English keyboard shows them.
  EXPECT_EQ(KeyName(16), "Q");
  EXPECT_EQ(KeyName(26), "[");
  EXPECT_EQ(KeyName(57), "SPACE");
  ASSERT_TRUE(texts::SetLanguage("ru"));
  EXPECT_EQ(KeyName(16), "\x89");
}

TEST(DefaultRecords, ANewTableBearsTheNameOfTheRunsLanguage) {
  const std::pair<const char*, std::string> cases[] = {{"ru", "\x88\x82\x80\x8D"}, {"en", "IVAN"}};   // ИВАН
  for (const auto& [language, name] : cases) {
    ASSERT_TRUE(texts::SetLanguage(language));
    const RecordsTable table = DefaultRecords();
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(table.Entries[i].Name.Text(), name) << language;
      EXPECT_EQ(table.Entries[i].Score, 10000 - 1000 * i);
    }
  }
  ASSERT_TRUE(texts::SetLanguage("ru"));
}

TEST(NameEntry, UpAndDownWalkTheFourControlsAndTheFieldsTakeTyping) {
  struct Case { uint8_t from; bool up; uint8_t to; uint8_t state; } cases[] = {
    {1, true, 1, ssTypeName},    {1, false, 2, ssTypeAddText}, {2, true, 1, ssTypeName},
    {2, false, 3, ssNameEntry},  {3, true, 2, ssTypeAddText},  {3, false, 4, ssNameEntry},
    {4, true, 3, ssNameEntry},   {4, false, 4, ssNameEntry},
  };
  for (const Case& c : cases) {
    const uint8_t next = NextEntrySelection(c.from, c.up);
    EXPECT_EQ(next, c.to) << int{c.from} << (c.up ? " up" : " down");
    EXPECT_EQ(EntryStateFor(next), c.state) << int{c.from} << (c.up ? " up" : " down");
  }
  // The score line moves left by one character for scores from 10000.
  EXPECT_DOUBLE_EQ(static_cast<double>(ScoreCaptionX(0)), -6.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(ScoreCaptionX(999)), -6.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(ScoreCaptionX(9999)), -6.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(ScoreCaptionX(10000)), -6.3);
}

TEST(RecordsPanel, LinesSlideWithThePanel) {
  EXPECT_DOUBLE_EQ(static_cast<double>(RecordLinePlace(1, 100).X), 3.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(RecordLinePlace(1, 0).X), 23.5);   // off screen with the panel
  EXPECT_NEAR(static_cast<double>(RecordLinePlace(10, 100).Y), 4.5 - 10.48, 1e-9);
  EXPECT_EQ(NextHelpPage(1, true), 6);
  EXPECT_EQ(NextHelpPage(6, false), 1);
  EXPECT_EQ(NextHelpPage(3, false), 4);
}

TEST(ClearRecords, WritesTheDefaultTableWholeAndOpensThePanel) {
  const fs::path root = fs::temp_directory_path() / ("quorvane-clear-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  platform::SetRoot(root.string());
  platform::UseSimulatedDesktop(true);
  UseDefaultTable();
  InsertRecord(Records, 1, "\xA0\xA1\xA2", 99999);
  {
    std::ofstream old(root / "data" / "records.dat", std::ios::binary);
    old << "not a table";
  }
  SetScreenState(ssClearRecordsConfirm);
  ExitMenu.Shown = true;
  ClearRecords();
  std::ifstream in(root / "data" / "records.dat", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const RecordsTable defaults = DefaultRecords();
  ASSERT_EQ(bytes.size(), 160u);
  EXPECT_EQ(std::memcmp(bytes.data(), &defaults, 160), 0);
  EXPECT_EQ(std::memcmp(&Records, &defaults, 160), 0);
  EXPECT_EQ(ScreenState, ssRecords);
  EXPECT_TRUE(RecordsMenu.Shown);
  EXPECT_FALSE(ExitMenu.Shown);
  fs::remove_all(root);
}

// The table as printed: each name starts at the line's left end and each score ends at one right edge, however
// wide the letters; a name too wide for its column is printed narrower instead of running into its score.
class RecordsColumns : public playtest::PlayTest {};

TEST_F(RecordsColumns, NamesStartAndScoresEndInOneColumnWhateverTheirWidths) {
  struct Line { std::string name; int32_t score; };
  const Line lines[] = {
    {std::string(10, '\x86'), 999999},   // ЖЖЖЖЖЖЖЖЖЖ
    {"\x88", 5},                         // И
    {std::string(10, '\x99'), 999999},   // ЩЩЩЩЩЩЩЩЩЩ, wider than the column
    {"IIIIIIIIII", 1234567},
    {"", 0},
    {"\x80\x81\x82", -10},
  };
  Records = DefaultRecords();
  for (size_t i = 0; i < std::size(lines); ++i) {
    Records.Entries[i].Name.Assign(lines[i].name);
    Records.Entries[i].Score = lines[i].score;
  }
  SetScreenState(ssRecords);
  RecordsMenu.Slide = kSlideIn;      // the panel in place
  iPrintsHide();
  RecordsMenu.Update();
  const std::vector<EnginePrintView> prints = iHostPrints();
  ASSERT_EQ(prints.size(), 20u);     // a name and a score for each of the ten lines
  const float left = prints[0].position.x;
  const float right = prints[1].position.x + iPrintWidth(prints[1].text.c_str(), prints[1].scale.x, prints[1].font);
  for (size_t i = 0; i < 10; ++i) {
    const EnginePrintView& name = prints[2 * i];
    const EnginePrintView& score = prints[2 * i + 1];
    SCOPED_TRACE(score.text);
    EXPECT_EQ(name.text, Records.Entries[i].Name.Text());
    EXPECT_EQ(score.text, std::to_string(Records.Entries[i].Score));
    EXPECT_FLOAT_EQ(name.position.x, left);
    EXPECT_NEAR(score.position.x + iPrintWidth(score.text.c_str(), score.scale.x, score.font), right, 1e-4);
    EXPECT_FLOAT_EQ(name.position.y, score.position.y);
    const float nameRight = name.position.x + iPrintWidth(name.text.c_str(), name.scale.x, name.font);
    EXPECT_LE(nameRight, score.position.x - kRecordColumnGap + 1e-4f);
    EXPECT_FLOAT_EQ(score.scale.x, kRecordLineScale);
    // Only a name that does not fit at the line's scale is narrowed.
    const bool fits = name.position.x + iPrintWidth(name.text.c_str(), kRecordLineScale, name.font) <=
                      score.position.x - kRecordColumnGap;
    if (fits)
      EXPECT_FLOAT_EQ(name.scale.x, kRecordLineScale);
    else
      EXPECT_LT(name.scale.x, kRecordLineScale);
  }
  EXPECT_LT(prints[0].scale.x, kRecordLineScale);   // ten wide letters are narrowed
  EXPECT_FLOAT_EQ(prints[2].scale.x, kRecordLineScale);   // one letter is not
  SetScreenState(ssMainMenu);
  RecordsMenu.Slide = 0;
}

// The menu font as generated: how wide a line prints, in screen pixels.
class MenuFontWidths : public ::testing::Test {
protected:
  void SetUp() override {
    std::ifstream in(std::string(QUORVANE_GAME_DIR) + "/data/_fontg/Trebuchet MS.wid", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 16u + 256u * sizeof(WidGlyph));
    std::memcpy(glyphs, bytes.data() + 16, sizeof(glyphs));
  }
  double Width(std::string_view text, double scale) const {
    double width = 0;
    for (unsigned char c : text) width += glyphs[c].advance * scale;
    return width;
  }
  bool Drawn(std::string_view text) const {
    for (unsigned char c : text)
      if (c != ' ' && glyphs[c].w == 0) return false;
    return true;
  }
  WidGlyph glyphs[256] = {};
};

TEST_F(MenuFontWidths, EveryQuestionLineFitsTheDialogFrameInEveryLanguage) {
  // The frame is 512 x 256 pixels round the screen's centre; its drawn border leaves about 20 pixels. The game's
  // own wording starts at the line's place; another language's keeps its centre.
  const texts::Table* base = texts::FindLanguage(texts::kBaseLanguage);
  ASSERT_TRUE(base);
  for (const texts::Table& language : texts::Languages()) {
    for (const QuestionLine& line : kQuestionLines) {
      const std::string text = texts::ToFontCode(*language.Find(line.Key));
      const double width = Width(text, line.Scale), baseWidth = Width(texts::ToFontCode(*base->Find(line.Key)), line.Scale);
      const double left = (line.X + 16) * 25 + (baseWidth - width) / 2, right = left + width;
      EXPECT_TRUE(Drawn(text)) << language.Code << " " << line.Key;
      EXPECT_GT(left, 400 - 256 + 20) << language.Code << " " << line.Key;
      EXPECT_LT(right, 400 + 256 - 20) << language.Code << " " << line.Key;
    }
  }
}
