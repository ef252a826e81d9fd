// data/preferences.ini: what a player or a hand-edited file may hold, and what the game makes of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/preferences.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

TEST(PreferencesText, EveryKeyReadsWhatItWritesAndBadLinesKeepTheirDefaults) {
  TPreferences chosen;
  chosen.WindowWidth = 1600;
  chosen.WindowHeight = 1200;
  chosen.WindowX = 12;
  chosen.WindowY = 0;
  chosen.WindowMaximised = true;
  chosen.PauseOnFocusLoss = false;
  chosen.Language = "en";
  chosen.PadEnabled = false;
  chosen.PadRumble = false;
  chosen.PadDeadZone = 0;
  chosen.OnlineScores = "no";
  chosen.LevelSet = "moon_walk";
  // The formatted text is parsed back under the name "p.ini", the name the messages below quote,
  // so every field set above must survive the round trip unchanged and without a single message.
  const TPreferencesRead again = ParsePreferences(FormatPreferences(chosen), "p.ini");
  EXPECT_TRUE(again.Messages.empty());
  EXPECT_EQ(again.Values, chosen);

  struct Case { const char* Line; const char* Message; };   // each line alone: one message, nothing changed
  const Case cases[] = {
    {"level_set=../../etc", "level_set takes nothing or a level set's folder name"},
    {"window_width=wide", "p.ini, line 2: window_width takes a whole number from 0 to 16384; using the default 0"},
    {"window_width=16385", "line 2: window_width takes a whole number from 0 to 16384"},
    {"window_height=-5", "window_height takes a whole number from 0 to 16384"},
    {"window_x=12px", "window_x takes a whole number from -1 to 32767; using the default -1"},
    {"pad_dead_zone=", "pad_dead_zone takes a whole number from 0 to 32000; using the default 8000"},
    {"pad=maybe", "pad takes yes or no; using the default yes"},
    {"window_maximised=1", "window_maximised takes yes or no; using the default no"},
    {"language=../../etc", "language takes auto or a language code such as ru or en; using the default auto"},
    {"language=EN", "language takes auto or a language code"},
    {"online_scores=sure", "online_scores takes one of ask, yes, no; using the default ask"},
    {"volume=11", "p.ini, line 2: unknown key \"volume\"; the line is ignored"},
    {"just some words", "p.ini, line 2: expected key=value; the line is ignored"},
  };
  for (const Case& one : cases) {
    const TPreferencesRead read = ParsePreferences(std::string("# comment\n") + one.Line + "\n", "p.ini");
    ASSERT_EQ(read.Messages.size(), 1u) << one.Line;
    // Messages are matched by substring, so a case may check only the part of the wording it cares
    // about.
    EXPECT_NE(read.Messages[0].find(one.Message), std::string::npos) << read.Messages[0];
    EXPECT_EQ(read.Values, TPreferences{}) << one.Line;
  }
}

TEST(PreferencesText, GoodLinesAroundABadOneStillCountAndABadValueUndoesAnEarlierGoodOne) {
  const TPreferencesRead read = ParsePreferences(
      "  language = en \r\n\n; note\npad_rumble=no\npad_dead_zone=99999\nwindow_width=900\nwindow_width=x\n",
      "p.ini");
  ASSERT_EQ(read.Messages.size(), 2u);
  EXPECT_NE(read.Messages[0].find("line 5"), std::string::npos);
  EXPECT_NE(read.Messages[1].find("line 7"), std::string::npos);
  EXPECT_EQ(read.Values.Language, "en");
  EXPECT_FALSE(read.Values.PadRumble);
  // The out-of-range 99999 falls back to the default 8000 rather than being clamped to 32000.
  EXPECT_EQ(read.Values.PadDeadZone, 8000);
  EXPECT_EQ(read.Values.WindowWidth, 0);
}

// Each test gets its own temporary game root, named by process id and test name, with a data
// folder and no player folder; TearDown deletes it.
class PreferencesFile : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quorvane-prefs-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run with the same process id and test name left behind.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    platform::SetRoot(root.string());
    platform::SetPlayerFolder("");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path File() const { return root / "data" / "preferences.ini"; }
  fs::path root;
};

TEST_F(PreferencesFile, AMissingFileGivesDefaultsAndIsNotWrittenUntilSaved) {
  // A non-default value set first shows that loading a missing file puts back every default.
  Preferences.Language = "en";
  LoadPreferences();
  EXPECT_EQ(Preferences, TPreferences{});
  EXPECT_FALSE(fs::exists(File()));

  Preferences.OnlineScores = "yes";
  Preferences.WindowWidth = 1600;
  ASSERT_TRUE(SavePreferences());
  // Resetting to defaults before loading makes the checks that follow depend only on the saved
  // file.
  Preferences = TPreferences{};
  LoadPreferences();
  EXPECT_EQ(Preferences.OnlineScores, "yes");
  EXPECT_EQ(Preferences.WindowWidth, 1600);
}

TEST_F(PreferencesFile, SomethingOtherThanASmallRegularFileReadsAsDefaults) {
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);        // a pipe would block the game's start
  // Set first, so the comparison proves the defaults replaced it.
  Preferences.PadEnabled = false;
  LoadPreferences();
  EXPECT_EQ(Preferences, TPreferences{});
  fs::remove(File());
  // The first line is valid, but a file of over 64 KiB is refused whole, so pad=no is not applied.
  std::ofstream(File()) << "pad=no\n" << std::string(64 * 1024, '#') << "\n";
  LoadPreferences();
  EXPECT_EQ(Preferences, TPreferences{});
}
