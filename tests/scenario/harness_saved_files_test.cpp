// The harness runs the real game in a bare working folder: saved files, boss snapshot, state dump,
// pictures, scripts and after-exit opens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness_run.h"

namespace fs = std::filesystem;
using testrun::Outcome;

namespace {
const std::string kHarness = std::string(QUORVANE_GAME_DIR) + "/quorvane-harness";

// Builds a byte string from small integers so that binary file contents can be written inline.
// Each value is narrowed to char, so a value such as 136 keeps its bit pattern even where char is
// signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

// The 36 bytes the game is expected to write as settings.dat on a first start. The short-file test
// below cuts one byte off it, and the first test reads the same values back by name from the state
// dump.
std::string DefaultSettings() {
  return Bytes({1, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 88, 0, 0, 0, 0,
                203, 0, 205, 0, 57, 0, 0, 0});
}

// Ten 16-byte entries, 160 bytes in all, with the score falling by 1000 per rank and stored low
// byte first in bytes 12 and 13. Rank 0 holds 10000 = 0x2710 as 16, 39, and rank 9 holds 1000 =
// 0x03E8 as 232, 3.
std::string DefaultRecords() {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    const int score = 10000 - 1000 * i;
    text += Bytes({4, 0x88, 0x82, 0x80, 0x8D, 0, 0, 0, 0, 0, 0, 0, score & 0xFF, score >> 8, 0, 0});
  }
  return text;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps every byte as given, with no newline translation.
  std::ofstream(path, std::ios::binary) << bytes;
}

class Harness : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test gets its own folder named after it, so runs never see one another's files.
    folder = testrun::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    root = folder / "game";
    fs::create_directories(root / "data");   // nothing else: the game must live without its pictures and sounds
  }
  void TearDown() override {
    // A failed test leaves its folder behind so its files can be inspected.
    if (!HasFailure()) fs::remove_all(folder);
  }
  Outcome Run(std::vector<std::string> arguments) {
    // The harness path and the --root option go in front of the test's own options. Every run
    // therefore works on this test's game folder and starts in the outer folder.
    arguments.insert(arguments.begin(), {kHarness, "--root", root.string()});
    return testrun::Run(arguments, folder);
  }
  fs::path folder, root;
};

TEST_F(Harness, ABareFolderGetsTheDefaultFilesAndABossSnapshotIsConsumed) {
  // An eight-byte boss.dat stands in as a boss-key snapshot. The run must consume it, so it is
  // gone afterwards.
  WriteFile(root / "data" / "boss.dat", Bytes({0, 14, 1, 0, 0, 0, 0, 0}));
  const Outcome run = Run({"--frames", "3", "--seed", "7", "--state", (folder / "state.json").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // With no settings or records in the folder, the game writes the defaults byte for byte.
  EXPECT_EQ(testrun::ReadText(root / "data" / "settings.dat"), DefaultSettings());
  EXPECT_EQ(testrun::ReadText(root / "data" / "records.dat"), DefaultRecords());
  EXPECT_FALSE(fs::exists(root / "data" / "boss.dat"));

  const auto state = nlohmann::json::parse(testrun::ReadText(folder / "state.json"));
  EXPECT_EQ(state["frame"], 3);
  EXPECT_TRUE(state["screen_state"].is_number());
  EXPECT_TRUE(state["screen_state_name"].is_string());
  const auto& settings = state["settings"];
  EXPECT_EQ(settings["windowed"], 1);
  EXPECT_EQ(settings["sound_volume"], 100);
  EXPECT_EQ(settings["music_volume"], 100);
  EXPECT_EQ(settings["add_text"], "");
  EXPECT_EQ(settings["boss_key"], 88);
  for (const char* key : {"boss_shift", "boss_alt", "boss_ctrl"}) EXPECT_EQ(settings[key], 0) << key;
  EXPECT_EQ(settings["key_left"], 203);
  EXPECT_EQ(settings["key_right"], 205);
  EXPECT_EQ(settings["key_fire"], 57);
  ASSERT_EQ(state["records"].size(), 10u);
  EXPECT_EQ(state["records"][0]["name"], "ИВАН");
  EXPECT_EQ(state["records"][0]["score"], 10000);
  EXPECT_EQ(state["records"][9]["score"], 1000);
}

TEST_F(Harness, AShortSettingsFileEndsTheRunWithAnErrorNamingItAndStaysUntouched) {
  // One byte short of the 36 the game writes. The run must fail, name the file on stderr and leave
  // the file as it was instead of replacing it with defaults.
  const std::string shortSettings = DefaultSettings().substr(0, 35);
  WriteFile(root / "data" / "settings.dat", shortSettings);
  const Outcome run = Run({"--frames", "3"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("settings.dat"), std::string::npos) << run.err;
  EXPECT_EQ(testrun::ReadText(root / "data" / "settings.dat"), shortSettings);
}

TEST_F(Harness, APictureOfAChosenFrameIs800By600) {
  const fs::path picture = folder / "frame2.png";
  // --shot takes frame:path, here the last frame of a two-frame run.
  const Outcome run = Run({"--frames", "2", "--shot", "2:" + picture.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string png = testrun::ReadText(picture);
  // A PNG file starts with an 8-byte signature whose bytes 1 to 3 are "PNG". The IHDR chunk
  // follows, with width and height at offsets 16 and 20 as big-endian 32-bit numbers, so at least
  // 24 bytes are needed to read both.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Reads the four bytes at `at` as a big-endian number: bytes 0, 0, 3, 32 give 800.
  auto big = [&png](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(big(16), 800u);
  EXPECT_EQ(big(20), 600u);
}

TEST_F(Harness, AScriptedCloseEndsTheRunAtItsFrame) {
  // The line starting with # is skipped, and "4 close" asks for a window close at frame 4.
  WriteFile(folder / "script.txt", "# the player closes the window\n4 close\n");
  const Outcome run = Run({"--frames", "50", "--script", (folder / "script.txt").string(), "--state",
                           (folder / "state.json").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The run stops at the scripted close, well short of the 50 frames allowed.
  EXPECT_EQ(nlohmann::json::parse(testrun::ReadText(folder / "state.json"))["frame"], 4);
}

TEST_F(Harness, ABadScriptLineIsAnErrorNamingTheLine) {
  const struct { const char* script; const char* line; } cases[] = {
      {"1 key down 57\n2 key jump 57\n", "line 2"},
      {"# comment\n\nx key down 1\n", "line 3"},
      {"1 mouse move 800 10\n", "line 1"},
      {"1 key down 300\n", "line 1"},
      {"1 mouse click 2\n", "line 1"},
      {"1 close now\n", "line 1"},
  };
  for (const auto& c : cases) {
    // The same script file is rewritten for each case, replacing the previous script.
    WriteFile(folder / "script.txt", c.script);
    const Outcome run = Run({"--frames", "2", "--script", (folder / "script.txt").string()});
    EXPECT_NE(run.status, 0) << c.script;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << c.script << run.err;
  }
}

TEST_F(Harness, BadOptionsAreErrors) {
  // Each option list must end the run with a non-zero status; its first argument labels a failure.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--frames", "ten"}, {"--shot", "5"}, {"--bogus"}, {"--step"}}) {
    EXPECT_NE(Run(arguments).status, 0) << arguments[0];
  }
}

TEST_F(Harness, AfterTheGameTheShellGetsOnlyTheFilesThatExist) {
  // Only play.url is written into the game folder. The run must report a shell open for it and
  // none for plovix, which is absent.
  WriteFile(root / "play.url", "[InternetShortcut]\nURL=http://localhost/\n");
  const Outcome run = Run({"--frames", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("shell-open: play.url"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("plovix"), std::string::npos) << run.err;
}
}  // namespace
