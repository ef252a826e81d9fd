// The settings, the records table and the boss-key snapshot as files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/frame_globals.h"
#include "core/saved_files.h"
#include "core/display_override.h"
#include "core/screen_state.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {
// The default records as they must be on disk: the name "ИВАН" (CP866) and 10000 down to 1000.
Bytes DefaultRecordBytes() {
  // Each entry is 16 bytes: the count 4 and the four name bytes, zeros up to byte 12, then the
  // score as a little-endian 32-bit value in bytes 12 to 15; for i = 3 the score is 7000 = 0x1B58,
  // so byte 12 is 0x58, byte 13 is 0x1B and the two high bytes stay zero because no score here
  // passes 65535.
  Bytes bytes;
  for (int i = 0; i < 10; ++i) {
    const int score = 10000 - 1000 * i;
    const unsigned char entry[16] = {4, 0x88, 0x82, 0x80, 0x8D, 0, 0, 0, 0, 0, 0, 0,
                                     static_cast<unsigned char>(score), static_cast<unsigned char>(score >> 8), 0, 0};
    bytes.insert(bytes.end(), entry, entry + 16);
  }
  return bytes;
}

// Offsets the tests below change: 0 windowed, 4 sound, 8 music, 12 the text's length with its ten
// characters after it, 23 the boss key with Alt at 25, and 28 the two-byte left key; 36 bytes in
// all, the size a save writes back.
const Bytes kDefaultSettingsBytes = {
    1, 0, 0, 0,  100, 0, 0, 0,  100, 0, 0, 0,     // windowed, sound 100, music 100
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // AddText: empty
    88, 0, 0, 0, 0,                               // F12, no modifiers, padding
    203, 0, 205, 0, 57, 0, 0, 0};                 // Left, Right, Space, padding

// Each test gets an empty game folder of its own under the temporary directory, made the platform
// root, and starts with fresh global Settings and Records, so values loaded by an earlier test
// cannot leak into its checks.
class SavedFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The same folder in a death test's re-run of the program: the id is passed on in the environment.
    if (!getenv("QUORVANE_SAVED_TEST_ID")) setenv("QUORVANE_SAVED_TEST_ID", std::to_string(getpid()).c_str(), 1);
    // The test name is part of the folder name, so two tests of one run never share a folder, and
    // the inherited id lets a death test's child find the folder its parent prepared.
    root = fs::temp_directory_path() / (std::string("quorvane-saved-") + getenv("QUORVANE_SAVED_TEST_ID") + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever a run that stopped before TearDown left behind, so a first-start test really
    // starts with no files.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    platform::SetRoot(root.string());
    platform::UseSimulatedDesktop(true);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the death tests re-run the program from the start
    // LoadSavedFiles fills these globals, and the tests compare their fields, so each test begins
    // from value-initialised structs.
    Settings = GameSettings{};
    Records = RecordsTable{};
  }
  void TearDown() override {
    // Clears any replace hook, so saves in the next test are not stopped by one set here.
    platform::SetBeforeReplaceHook(nullptr);
    fs::remove_all(root);
  }
  // Reads the whole file as raw bytes; a missing file gives an empty vector, because the stream
  // fails at once.
  Bytes Read(const char* name) {
    std::ifstream in(root / "data" / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Binary mode keeps every byte as given, and the temporary stream is flushed and closed at the
  // end of the statement, before the code under test reads it.
  void Write(const char* name, const Bytes& bytes) {
    std::ofstream(root / "data" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
  }
  fs::path root;
};

TEST_F(SavedFiles, AFirstStartWritesTheDefaultsByteForByte) {
  LoadSavedFiles();
  EXPECT_EQ(Read("settings.dat"), kDefaultSettingsBytes);
  EXPECT_EQ(Read("records.dat"), DefaultRecordBytes());
  EXPECT_EQ(Settings.Windowed, 1);
  EXPECT_EQ(Settings.KeyLeft, 203);
  EXPECT_EQ(Settings.BossKey, 88);
  EXPECT_EQ(Records.Entries[0].Score, 10000);
  EXPECT_EQ(Records.Entries[9].Score, 1000);
}

// Loading takes the values as they are, with no range checks, and saving must write the same bytes
// again, so each byte that is read must be written back unchanged.
TEST_F(SavedFiles, ExistingFilesAreReadAsTheyAreAndSurviveARoundTrip) {
  Bytes settings = kDefaultSettingsBytes;
  settings[0] = 0;                                // full screen
  settings[4] = 250;                              // a volume outside 0..100 passes unchanged
  settings[12] = 3; settings[13] = 'A'; settings[14] = 'B'; settings[15] = 'C';
  settings[23] = 87; settings[25] = 1;            // Alt+F11
  settings[28] = 30;                              // A for left
  Bytes records = DefaultRecordBytes();
  // Little-endian: 0x39 + 0x30 × 256 = 57 + 12288 = 12345.
  records[12] = 0x39; records[13] = 0x30;         // entry 1 scores 12345
  Write("settings.dat", settings);
  Write("records.dat", records);

  LoadSavedFiles();
  EXPECT_EQ(Settings.Windowed, 0);
  EXPECT_EQ(Settings.SoundVolume, 250);
  EXPECT_EQ(Settings.AddText.Text(), "ABC");
  EXPECT_EQ(Settings.BossKey, 87);
  EXPECT_EQ(Settings.BossAlt, 1);
  EXPECT_EQ(Settings.KeyLeft, 30);
  EXPECT_EQ(Records.Entries[0].Score, 12345);

  SaveSettings();
  SaveRecords();
  EXPECT_EQ(Read("settings.dat"), settings);
  EXPECT_EQ(Read("records.dat"), records);
}

TEST_F(SavedFiles, SavingWritesTheLiveSettings) {
  LoadSavedFiles();
  Settings.MusicVolume = 40;
  SaveSettings();
  EXPECT_EQ(Read("settings.dat")[8], 40);
}

// The command-line override changes only the mode used for this run: IsWindowed reports full
// screen, yet a save triggered by another option still writes byte 0 as 1, until the player sets
// Windowed.
TEST_F(SavedFiles, ADisplayModeFromTheCommandLineIsNotSavedUntilThePlayerChoosesOne) {
  LoadSavedFiles();                               // windowed, as the defaults are
  OverrideDisplayModeForThisRun(false);
  EXPECT_FALSE(IsWindowed(Settings));
  Settings.MusicVolume = 40;                      // the options store a volume: the file keeps "windowed"
  SaveSettings();
  Bytes expected = kDefaultSettingsBytes;
  expected[8] = 40;
  EXPECT_EQ(Read("settings.dat"), expected);
  EXPECT_FALSE(IsWindowed(Settings));
  Settings.Windowed = 1;                          // the player picks a window, then full screen: both are kept
  SaveSettings();
  EXPECT_EQ(Read("settings.dat")[0], 1);
  Settings.Windowed = 0;
  SaveSettings();
  EXPECT_EQ(Read("settings.dat")[0], 0);
}

// Only the first 36 and 160 bytes are read, and the extra bytes are dropped on the next save, so
// the files shrink back to those sizes.
TEST_F(SavedFiles, LongerFilesAreReadFromTheirStartAndRewrittenAtTheirSize) {
  Bytes settings = kDefaultSettingsBytes;
  settings[8] = 7;
  settings.insert(settings.end(), {9, 9, 9, 9});
  Bytes records = DefaultRecordBytes();
  records.insert(records.end(), 20, 0xEE);
  Write("settings.dat", settings);
  Write("records.dat", records);
  LoadSavedFiles();
  EXPECT_EQ(Settings.MusicVolume, 7);
  EXPECT_EQ(Records.Entries[9].Score, 1000);
  SaveSettings();
  SaveRecords();
  EXPECT_EQ(Read("settings.dat").size(), 36u);
  EXPECT_EQ(Read("records.dat").size(), 160u);
}

// A file one byte short stops the program with exit code 1 and a message naming the path and its
// size; the file is left as it was, not replaced by defaults, and records.dat is never created
// because settings.dat is checked first.
TEST_F(SavedFiles, AShortFileEndsTheProgramNamingItAndStaysAsItWas) {
  const Bytes shortSettings(kDefaultSettingsBytes.begin(), kDefaultSettingsBytes.end() - 1);   // 35 bytes
  Write("settings.dat", shortSettings);
  EXPECT_EXIT(LoadSavedFiles(), ::testing::ExitedWithCode(1), "data/settings.dat.*35 bytes");
  EXPECT_EQ(Read("settings.dat"), shortSettings);
  EXPECT_FALSE(fs::exists(root / "data" / "records.dat"));

  Write("settings.dat", kDefaultSettingsBytes);
  // 159 bytes is one short of the ten 16-byte entries.
  const Bytes shortRecords(159, 1);
  Write("records.dat", shortRecords);
  EXPECT_EXIT(LoadSavedFiles(), ::testing::ExitedWithCode(1), "data/records.dat");
  EXPECT_EQ(Read("records.dat"), shortRecords);
}

TEST_F(SavedFiles, AMissingDataFolderEndsTheProgramNamingTheFile) {
  fs::remove_all(root / "data");
  EXPECT_EXIT(LoadSavedFiles(), ::testing::ExitedWithCode(1), "settings.dat");
}

// The hook runs just before the new file replaces the old one; exiting there leaves the previous
// records.dat whole on disk.
TEST_F(SavedFiles, ASaveInterruptedBeforeItsRenameKeepsThePreviousFile) {
  LoadSavedFiles();
  const Bytes before = Read("records.dat");
  // EXPECT_EXIT runs the block in a child process, so the hook and the score of 99999 exist only
  // there, and the reload below proves the file still holds 10000.
  EXPECT_EXIT(
      {
        platform::SetBeforeReplaceHook([](const std::string&) { _exit(3); });   // the machine stops here
        Records.Entries[0].Score = 99999;
        SaveRecords();
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(Read("records.dat"), before);
  LoadSavedFiles();                               // and the next start reads it normally
  EXPECT_EQ(Records.Entries[0].Score, 10000);
}

// Byte 1 of the snapshot sets the screen state and byte 2 the backdrop flag, as the checks show;
// loading applies them and deletes the file, so they take effect only once.
TEST_F(SavedFiles, TheBossSnapshotSetsTheScreenAndBackdropAndIsConsumed) {
  Write("boss.dat", {0xAA, ssPaused, 1, 0, 5, 6, 7, 8});
  SetScreenState(ssStartup);
  Frames.MenuBackdropShown = 0;
  LoadSavedFiles();
  EXPECT_EQ(ScreenState, ssPaused);
  EXPECT_EQ(Frames.MenuBackdropShown, 1);
  EXPECT_FALSE(fs::exists(root / "data" / "boss.dat"));
  // ScreenState and Frames are globals shared with other tests, so they are put back after the
  // checks.
  SetScreenState(ssStartup);
  Frames.MenuBackdropShown = 0;
}

// Names are found regardless of case: SETTINGS.DAT is read and rewritten under its own name,
// Boss.Dat is consumed, and records.dat, which was absent, is created in lower case.
TEST_F(SavedFiles, SavedFileNamesMatchWhateverTheirCase) {
  Bytes settings = kDefaultSettingsBytes;
  settings[4] = 33;
  Write("SETTINGS.DAT", settings);
  Write("Boss.Dat", Bytes(8, 0));
  LoadSavedFiles();
  EXPECT_EQ(Settings.SoundVolume, 33);
  EXPECT_FALSE(fs::exists(root / "data" / "Boss.Dat"));
  SaveSettings();                                // rewrites the file it found, not a second one beside it
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root / "data")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SETTINGS.DAT", "records.dat"}));
  EXPECT_EQ(Read("SETTINGS.DAT").size(), 36u);
}

// Text() reads at most ten characters whatever Length holds, and Assign keeps the first ten
// characters and sets Length to match.
TEST(ShortString, ALengthAboveTenReadsAsTenAndAssignKeepsTenBytes) {
  ShortString text{};
  std::memcpy(text.Chars, "0123456789", 10);
  text.Length = 200;
  EXPECT_EQ(text.Text(), "0123456789");
  text.Length = 3;
  EXPECT_EQ(text.Text(), "012");
  text.Assign("abcdefghijklmnop");
  EXPECT_EQ(text.Length, 10);
  EXPECT_EQ(text.Text(), "abcdefghij");
  text.Assign("");
  EXPECT_EQ(text.Text(), "");
}
}  // namespace
