// File names inside the working folder, and whole-record reads and atomic rewrites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
class PlatformFiles : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quorvane-files-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Sub");
    Write(root / "Data" / "Levels.DAT", "levels");
    Write(root / "Data" / "Sub" / "pic.png", "png");
    platform::SetRoot(root.string());
  }
  void TearDown() override {
    platform::SetBeforeReplaceHook(nullptr);
    fs::remove_all(root);
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root;
};

TEST_F(PlatformFiles, GameNamesFindFilesWhateverTheirCaseAndSlashes) {
  const std::string levels = (root / "Data" / "Levels.DAT").string();
  EXPECT_EQ(platform::ResolvePath("data\\levels.dat"), levels);
  EXPECT_EQ(platform::ResolvePath("DATA/LEVELS.dat"), levels);
  EXPECT_EQ(platform::ResolvePath(".\\data\\\\Levels.dat"), levels);
  EXPECT_EQ(platform::ResolvePath("data\\sub\\PIC.png"), (root / "Data" / "Sub" / "pic.png").string());
  EXPECT_TRUE(platform::FileExists("data\\LEVELS.dat"));
  EXPECT_FALSE(platform::FileExists("data\\dynamic.dat"));
}

TEST_F(PlatformFiles, MissingNamesKeepTheirSpellingUnderTheMatchedFolder) {
  // A file the game is about to create lands in the existing folder, with the name as the game wrote it.
  EXPECT_EQ(platform::ResolvePath("data\\settings.dat"), (root / "Data" / "settings.dat").string());
  EXPECT_EQ(platform::ResolvePath("wdata\\config.ini"), (root / "wdata" / "config.ini").string());
}

TEST_F(PlatformFiles, PathsThatTryToLeaveTheFolderStayInsideAndFindNothing) {
  Write(root.parent_path() / "outside.txt", "secret");
  for (const char* path : {"..\\outside.txt", "data/../../outside.txt", "/etc/passwd", "C:\\Windows\\win.ini",
                           "\\etc\\passwd", "data\\..\\data\\Levels.dat", ""}) {
    const std::string resolved = platform::ResolvePath(path);
    EXPECT_EQ(resolved.rfind(root.string() + "/", 0), 0u) << path << " -> " << resolved;
    EXPECT_FALSE(platform::FileExists(path)) << path;
  }
  fs::remove(root.parent_path() / "outside.txt");
}

TEST_F(PlatformFiles, DeleteFileRemovesTheMatchedFile) {
  EXPECT_TRUE(platform::DeleteFile("DATA\\levels.dat"));
  EXPECT_FALSE(fs::exists(root / "Data" / "Levels.DAT"));
  EXPECT_FALSE(platform::DeleteFile("data\\levels.dat"));
}

TEST_F(PlatformFiles, ReadRecordWantsTheWholeRecordAndReadsALongerFileFromItsStart) {
  char record[4];
  std::string reason;
  Write(root / "Data" / "rec.dat", "abcdef");
  ASSERT_TRUE(platform::ReadRecord("data\\rec.dat", record, 4, reason)) << reason;
  EXPECT_EQ(std::string(record, 4), "abcd");

  Write(root / "Data" / "rec.dat", "abc");
  EXPECT_FALSE(platform::ReadRecord("data\\rec.dat", record, 4, reason));
  EXPECT_NE(reason.find("3 bytes"), std::string::npos) << reason;
  EXPECT_FALSE(platform::ReadRecord("data\\none.dat", record, 4, reason));
  EXPECT_FALSE(reason.empty());
}

TEST_F(PlatformFiles, AnAtomicWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  std::string reason;
  Write(root / "Data" / "Levels.DAT", "old contents that are longer");
  ASSERT_TRUE(platform::WriteFileAtomically("data\\levels.dat", "new", 3, reason)) << reason;
  EXPECT_EQ(Read(root / "Data" / "Levels.DAT"), "new");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "Data")) ++entries;
  EXPECT_EQ(entries, 2u);             // Levels.DAT and Sub: no temporary left behind
}

TEST_F(PlatformFiles, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
  Write(root / "Data" / "Levels.DAT", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies between writing the new contents and putting them in place (a crash, a power cut).
    platform::SetBeforeReplaceHook([](const std::string&) { _exit(7); });
    std::string reason;
    platform::WriteFileAtomically("data\\levels.dat", "new contents", 12, reason);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(Read(root / "Data" / "Levels.DAT"), "old");
}

TEST_F(PlatformFiles, AWriteIntoAMissingFolderFailsWithAReason) {
  std::string reason;
  EXPECT_FALSE(platform::WriteFileAtomically("nofolder\\x.dat", "x", 1, reason));
  EXPECT_FALSE(reason.empty());
}
}  // namespace
