// File names inside the working folder, and whole-record reads and atomic rewrites.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "time_limit.h"

namespace fs = std::filesystem;

namespace {
// Each test gets its own folder, named by process id and test name. Its mixed-case names, Data and
// Levels.DAT, are what the game's lower-case names must match.
class PlatformFiles : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quorvane-files-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Sub");
    Write(root / "Data" / "Levels.DAT", "levels");
    Write(root / "Data" / "Sub" / "pic.png", "png");
    // From here on, ResolvePath and every file call that takes a game name work inside this
    // folder.
    platform::SetRoot(root.string());
  }
  void TearDown() override {
    // The child in the interrupted-write test sets the hook only in its own process, but it is
    // cleared here after every test anyway.
    platform::SetBeforeReplaceHook(nullptr);
    fs::remove_all(root);
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A missing file reads as an empty string, which the shell-open test relies on while it polls a
  // log that may not exist yet.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root;
};

// Matching ignores case, accepts either slash, drops a leading "." and treats a doubled separator
// as one.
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
  // Nothing matches wdata, so the whole unmatched tail keeps the game's spelling under the root.
  EXPECT_EQ(platform::ResolvePath("wdata\\config.ini"), (root / "wdata" / "config.ini").string());
}

TEST_F(PlatformFiles, PathsThatTryToLeaveTheFolderStayInsideAndFindNothing) {
  Write(root.parent_path() / "outside.txt", "secret");
  // Every name, even the empty one and one that climbs back into data, resolves to something under
  // root plus a slash. None of them is found, because the ".." parts never lead to the real file.
  for (const char* path : {"..\\outside.txt", "data/../../outside.txt", "/etc/passwd", "C:\\Windows\\win.ini",
                           "\\etc\\passwd", "data\\..\\data\\Levels.dat", ""}) {
    const std::string resolved = platform::ResolvePath(path);
    EXPECT_EQ(resolved.rfind(root.string() + "/", 0), 0u) << path << " -> " << resolved;
    EXPECT_FALSE(platform::FileExists(path)) << path;
  }
  fs::remove(root.parent_path() / "outside.txt");
}

TEST_F(PlatformFiles, DeleteFileRemovesTheMatchedFile) {
  // The delete matches names ignoring case, as the lookups do; once the file is gone, a second
  // delete reports failure.
  EXPECT_TRUE(platform::DeleteFile("DATA\\levels.dat"));
  EXPECT_FALSE(fs::exists(root / "Data" / "Levels.DAT"));
  EXPECT_FALSE(platform::DeleteFile("data\\levels.dat"));
}

// A file longer than the record fills it from the start. A shorter one fails with its size in the
// reason: 3 bytes against 4 wanted. A missing one fails with some reason.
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
  // The longer old contents must leave no tail behind the three new bytes. Two entries means only
  // Levels.DAT and Sub remain.
  ASSERT_TRUE(platform::WriteFileAtomically("data\\levels.dat", "new", 3, reason)) << reason;
  EXPECT_EQ(Read(root / "Data" / "Levels.DAT"), "new");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "Data")) ++entries;
  EXPECT_EQ(entries, 2u);             // Levels.DAT and Sub: no temporary left behind
}

TEST_F(PlatformFiles, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
  Write(root / "Data" / "Levels.DAT", "old");
  // A child process is forked so the hook can kill it partway through a save. Exit status 7 proves
  // the hook ran and the process died before the replace, and the parent then still reads the old
  // contents.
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

TEST_F(PlatformFiles, ASaveNeverWritesThroughALinkPlantedAtATemporaryName) {
  // A link where an older game wrote its temporary file, pointing outside the working folder.
  const fs::path outside = root.string() + "-outside.txt";
  Write(outside, "not the game's");
  Write(root / "Data" / "Levels.DAT", "old");
  // The link takes the name Levels.DAT.new, a temporary name the save is expected not to write
  // through.
  fs::create_symlink(outside, root / "Data" / "Levels.DAT.new");
  std::string reason;
  ASSERT_TRUE(platform::WriteFileAtomically("data\\levels.dat", "new", 3, reason)) << reason;
  // The save leaves the link's target untouched. It leaves a regular file with mode 0644: owner
  // read and write, group and others read.
  EXPECT_EQ(Read(outside), "not the game's");
  EXPECT_EQ(Read(root / "Data" / "Levels.DAT"), "new");
  EXPECT_FALSE(fs::is_symlink(root / "Data" / "Levels.DAT"));
  EXPECT_EQ(fs::status(root / "Data" / "Levels.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  // The start-up clean-up takes away the link itself (never what it names) and stale temporaries of our
  // saves, and nothing else.
  Write(root / "Data" / "Levels.DAT.new-a1B2c3", "a save killed before its rename");
  // ".newer" matches neither ".new" nor ".new-" plus a suffix, so the clean-up must keep it.
  Write(root / "Data" / "Levels.DAT.newer", "not ours");
  platform::RemoveStaleTemporaries("data\\levels.dat");
  // symlink_status looks at the link itself, so this checks the link is gone whatever it pointed
  // to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Data" / "Levels.DAT.new")));
  EXPECT_FALSE(fs::exists(root / "Data" / "Levels.DAT.new-a1B2c3"));
  EXPECT_TRUE(fs::exists(root / "Data" / "Levels.DAT.newer"));
  EXPECT_EQ(Read(outside), "not the game's");
  fs::remove(outside);
}

// A pipe, a device or an oversized file in a game file's place reads as unreadable, at once.
TEST_F(PlatformFiles, OnlyRegularFilesWithinTheirCapAreRead) {
  // A FIFO takes the settings file's name, zero.dat links to a device, and huge.dat is made
  // exactly 1 MiB.
  const fs::path fifo = root / "Data" / "settings.dat", zero = root / "Data" / "zero.dat",
                 huge = root / "Data" / "huge.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", zero);
  Write(huge, "");
  fs::resize_file(huge, 1u << 20);
  // The cap is inclusive: the 1 MiB file is read with a cap of 1 << 20 and refused with one byte
  // less. A directory is refused too.
  const struct { fs::path path; size_t cap; bool read; } cases[] = {
      {fifo, 1u << 20, false}, {zero, 1u << 20, false}, {"/dev/zero", 1u << 20, false}, {root / "Data", 100, false},
      {huge, (1u << 20) - 1, false}, {huge, 1u << 20, true}};
  for (const auto& c : cases) {
    // An empty string from RunWithin is expected. The 10-second bound turns a read that blocks, as
    // opening a FIFO with no writer would, into a failed case instead of a hung run.
    EXPECT_EQ(limits::RunWithin(std::chrono::seconds(10), [&] {
                std::vector<uint8_t> bytes;
                std::string reason;
                const bool read = platform::ReadGameFile(c.path.string(), c.cap, bytes, &reason);
                return read == c.read && (read ? bytes.size() == fs::file_size(c.path) : !reason.empty());
              }),
              "")
        << c.path << " within " << c.cap;
  }
  // Through a game name, the same FIFO must fail with a reason that calls it not a regular file.
  EXPECT_EQ(limits::RunWithin(std::chrono::seconds(10), [] {
              char record[36];
              std::string reason;
              return !platform::ReadRecord("data\\settings.dat", record, sizeof record, reason) &&
                     reason.find("not a regular file") != std::string::npos;
            }),
            "");
}

TEST_F(PlatformFiles, AWriteIntoAMissingFolderFailsWithAReason) {
  std::string reason;
  // The missing folder is not created, so the write fails and gives a reason.
  EXPECT_FALSE(platform::WriteFileAtomically("nofolder\\x.dat", "x", 1, reason));
  EXPECT_FALSE(reason.empty());
}
}  // namespace

namespace {
// The real shell open, with a stand-in opener first on PATH that writes down the arguments it got.
TEST_F(PlatformFiles, ShellOpenHandsTheOpenerOneAbsolutePathAndNeverAShell) {
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  const fs::path log = root / "opened.txt";
  {
    // The fake opener appends each argument followed by '|' to the log, then ends the call with a
    // newline. One line therefore stands for one call, and a single argument shows as one field.
    std::ofstream opener(bin / "xdg-open");
    opener << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" << log.string() << "'; done\necho >> '"
           << log.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  // Leaving the simulated desktop makes ShellOpen start the opener found on PATH.
  platform::UseSimulatedDesktop(false);

  // Written as one argument, this name is just a file. Split by a shell, it would run touch.
  const std::string tricky = "a b;touch pwned $(id).txt";
  Write(root / tricky, "x");
  platform::ShellOpen(tricky);
  platform::ShellOpen("data\\levels.dat");
  platform::ShellOpen("missing.url");                 // a name that leads nowhere opens nothing
  platform::ShellOpen("..\\outside.url");

  std::string opened;
  // The opener runs apart from the test, so the log is polled for up to 100 x 50 ms until two
  // calls show.
  for (int i = 0; i < 100; ++i) {
    opened = Read(log);
    if (std::count(opened.begin(), opened.end(), '\n') >= 2) break;
    usleep(50'000);
  }
  usleep(200'000);                                    // anything more would have arrived by now
  opened = Read(log);
  setenv("PATH", oldPath.c_str(), 1);
  platform::UseSimulatedDesktop(true);

  EXPECT_NE(opened.find((root / tricky).string() + "|\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find((root / "Data" / "Levels.DAT").string() + "|\n"), std::string::npos) << opened;
  // Exactly two lines means the missing name and the name that leaves the folder started no
  // opener.
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 2) << opened;
  // No file named pwned may exist in the working folder, which it would if the tricky name had
  // reached a shell.
  EXPECT_FALSE(fs::exists(root / "pwned"));
}
}  // namespace
