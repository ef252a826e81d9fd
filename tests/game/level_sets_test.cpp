// Level sets of the player's: a set folder compiles to the level files the build makes of the same sources,
// set.ini gives its title, and a set that breaks a rule (or a folder that tries to be something else) is
// refused with its first error instead of being played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "levelkit/compiler.h"
#include "levelkit/level_set.h"

namespace {
namespace fs = std::filesystem;

// A level with one block of `type` in row 5, column 3, and the rest of the grid empty; `row` replaces a row.
std::string Level(char type = '1', int row = 0, const std::string& rowText = "") {
  std::string out = "# a test level\n";
  for (int r = 1; r <= 20; ++r) {
    if (r == row) out += rowText + "\n";
    else out += r == 5 ? std::string("..") + type + std::string(17, '.') + "\n" : std::string(20, '.') + "\n";
  }
  return out;
}

class SetFolder : public ::testing::Test {
protected:
  fs::path folder = fs::temp_directory_path() / ("quorvane-set-" + std::to_string(getpid())) / "my_set";
  void SetUp() override {
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder.parent_path()); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
};

TEST_F(SetFolder, CompilesToTheFilesTheBuildMakesOfTheSameSources) {
  Write("01.txt", Level('1'));
  Write("02.txt", Level('7') + "move 12  4,12,500  8,12,500\n");
  Write("notes.md", "not a level");                // other files are not levels
  Write("set.ini", "# my set\ntitle = Moon walk \nauthor=Ann\ndescription=Two short levels\ncolour=red\n");
  const levelkit::CompiledSet set = levelkit::CompileSet(folder.string());
  ASSERT_EQ(set.Error, "");
  EXPECT_EQ(set.Folder, "my_set");
  EXPECT_EQ(set.LevelCount, 2);
  EXPECT_EQ(set.Info.Title, "Moon walk");
  EXPECT_EQ(set.Info.Author, "Ann");
  EXPECT_EQ(set.Info.Description, "Two short levels");
  ASSERT_EQ(set.Notes.size(), 1u);                  // the unknown key, named with its line
  EXPECT_EQ(set.Notes[0].rfind("set.ini:5:", 0), 0u) << set.Notes[0];

  std::vector<levelkit::LevelSource> levels;
  std::string error;
  fs::remove(folder / "notes.md");
  fs::remove(folder / "set.ini");
  ASSERT_TRUE(levelkit::LoadLevelFolder(folder.string(), levels, error)) << error;
  EXPECT_EQ(set.LevelsDat, levelkit::EncodeLevelsDat(levels));
  EXPECT_EQ(set.DynamicDat, levelkit::EncodeDynamicDat(levels));
}

TEST_F(SetFolder, WithoutSetIniTheFolderNameIsTheTitle) {
  Write("01.txt", Level());
  const levelkit::CompiledSet set = levelkit::CompileSet(folder.string() + "/");
  EXPECT_EQ(set.Error, "");
  EXPECT_EQ(set.Folder, "my_set");
  EXPECT_EQ(set.Info.Title, "my_set");
}

TEST_F(SetFolder, ASetThatCannotBePlayedGivesItsFirstError) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    std::string Error;   // the start of the message
  };
  const std::string walledIn = Level('1', 6, "XXXXXXXXXXXXXXXXXXXX");   // row 6 of steel under the block
  const Case cases[] = {
      {"no levels", {{"set.ini", "title=Empty\n"}}, "no levels"},
      {"a gap in the numbering", {{"01.txt", Level()}, {"03.txt", Level()}}, "02.txt:1: level 2 is missing"},
      {"no level 1", {{"02.txt", Level()}}, "01.txt:1: level 1 is missing"},
      {"a level that cannot be finished", {{"01.txt", Level()}, {"02.txt", walledIn}},
       "02.txt:6: the type-1 block at column 3, row 5 cannot be reached"},
      {"a rule of the format", {{"01.txt", Level('1', 18, "....1...............")}}, "01.txt:19: a block in row 18"},
      {"a file too large to be a level", {{"01.txt", Level() + std::string(20000, '#')}}, "01.txt:1: the file is larger"},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const auto& [name, text] : c.Files) Write(name, text);
    const levelkit::CompiledSet set = levelkit::CompileSet(folder.string());
    EXPECT_EQ(set.Error.rfind(c.Error, 0), 0u) << c.Name << ": " << set.Error;
    EXPECT_EQ(set.LevelCount, 0) << c.Name;
    EXPECT_TRUE(set.LevelsDat.empty()) << c.Name;
  }
}

TEST_F(SetFolder, LinksAndDevicesAreNotReadAsLevels) {
  const fs::path outside = folder.parent_path() / "elsewhere.txt";
  std::ofstream(outside) << Level();
  fs::create_symlink(outside, folder / "01.txt");
  EXPECT_EQ(levelkit::CompileSet(folder.string()).Error.rfind("no levels", 0), 0u);

  std::string text, why;
  EXPECT_FALSE(levelkit::ReadSourceFile((folder / "01.txt").string(), 1 << 14, text, why));
  EXPECT_FALSE(levelkit::ReadSourceFile("/dev/zero", 1 << 14, text, why));
  EXPECT_EQ(why, "is not a plain file");
}

TEST(LevelSetNames, OnlyNamesFitForAFileNameAreSets) {
  for (const char* good : {"moon", "My_Set-2", "a", "abcdefghijklmnopqrstuvwxyz012345"})
    EXPECT_TRUE(levelkit::IsSetName(good)) << good;
  for (const char* bad : {"", "..", ".hidden", "-x", "a b", "a/b", "луна", "abcdefghijklmnopqrstuvwxyz0123456"})
    EXPECT_FALSE(levelkit::IsSetName(bad)) << bad;
  EXPECT_EQ(levelkit::LevelNumberOfFile("07.txt"), 7);
  for (const char* notLevel : {"7.txt", "007.txt", "07.TXT", "0a.txt", "07.txt~"})
    EXPECT_EQ(levelkit::LevelNumberOfFile(notLevel), 0) << notLevel;
}

TEST(LevelSetIni, LongTextIsCutWholeCharactersAndControlsBecomeSpaces) {
  std::vector<std::string> notes;
  const levelkit::SetInfo info =
      levelkit::ParseSetIni("title=" + std::string(79, 'a') + "жж\nauthor=a\tb\r\nno equals sign\n", notes);
  EXPECT_EQ(info.Title, std::string(79, 'a'));      // the two-byte letter that would cross 80 bytes goes whole
  EXPECT_EQ(info.Author, "a b");
  EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
