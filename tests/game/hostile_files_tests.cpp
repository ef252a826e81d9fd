// The game's own readers against hostile files: a pipe, a device or an oversized file in place of a level
// file, a pack, a saved file, the closing screen's description or the score settings reads as unreadable at
// once; saves never write through planted links; a read-only folder with a stale snapshot still starts; a full
// disk ends the game with a message naming the file and leaves the saved file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "core/saved_files.h"
#include "online/online_settings.h"
#include "platform/platform.h"
#include "play/level_files.h"
#include "promo/share_screen.h"
#include "sprites/mesh_sprite.h"
#include "time_limit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class HostileFolder : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quorvane-hostile-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
    platform::SetRoot(root.string());
    platform::UseSimulatedDesktop(true);
  }
  void TearDown() override {
    fs::permissions(root / "data", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
    fs::remove(outside);
  }
  fs::path Data(const char* name) const { return root / "data" / name; }
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root, outside = fs::temp_directory_path() / ("quorvane-outside-" + std::to_string(getpid()));
};

TEST_F(HostileFolder, LevelFilesAndPacksThatArePipesOrDevicesReadAsMissing) {
  ASSERT_EQ(mkfifo(Data("Levels.dat").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(Data("MainMenu.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", Data("Dynamic.dat"));
  fs::create_symlink("/dev/zero", Data("Blocks.dat"));
  EXPECT_EQ(limits::RunWithin(10s, [&] {
              int32_t grid[kGridRows][kGridColumns];
              ReadLevelGrid(Data("Levels.dat"), 1, grid);
              return ReadLevelCount(Data("Levels.dat")) == 0 && grid[0][0] == 0 &&
                     ReadLevelPaths(Data("Dynamic.dat"), 1).empty() && !FindPackEntry(Data("MainMenu.dat"), 0).Valid &&
                     !FindPackEntry(Data("Blocks.dat"), 0).Valid && LoadPackTexture("data\\MainMenu.dat", 0, 0) == 0 &&
                     LoadPackTexture("data\\Blocks.dat", 3, 0) == 0;
            }),
            "");
}

TEST_F(HostileFolder, ASettingsFileThatIsAPipeEndsTheGameNamingIt) {
  ASSERT_EQ(mkfifo(Data("settings.dat").c_str(), 0644), 0);
  // The child ends through the fatal message (exit status 1), not by the time limit.
  EXPECT_EQ(limits::RunWithin(10s, [] {
              LoadSavedFiles();
              return true;
            }),
            "failed (exit status 1)");
}

TEST_F(HostileFolder, AStartRemovesPlantedLinksAndStaleTemporariesAndSavesNeverWriteOutside) {
  Write(outside, "not the game's");
  fs::create_symlink(outside, Data("settings.dat.new"));          // where older versions wrote their temporary
  fs::create_symlink(outside, Data("records.dat.new-Xy12zW"));
  Write(Data("records.dat.new-Ab34cD"), "left by a save killed before its rename");
  LoadSavedFiles();                                               // a first start: both files are created
  for (const char* name : {"settings.dat.new", "records.dat.new-Xy12zW", "records.dat.new-Ab34cD"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(Data(name)))) << name;
  EXPECT_EQ(Read(outside), "not the game's");
  EXPECT_EQ(fs::file_size(Data("settings.dat")), 36u);
  EXPECT_EQ(fs::file_size(Data("records.dat")), 160u);

  fs::create_symlink(outside, Data("settings.dat.new"));          // planted while the game runs
  SaveSettings();
  SaveRecords();
  EXPECT_EQ(Read(outside), "not the game's");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Data("settings.dat"))));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root / "data")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"records.dat", "settings.dat", "settings.dat.new"}));
}

// The snapshot changes nothing the player sees: a folder the game may not write to keeps it, and the game
// starts all the same (as an ordinary user: root may delete anything).
TEST_F(HostileFolder, AReadOnlyFolderWithAStaleSnapshotStarts) {
  LoadSavedFiles();
  Write(Data("boss.dat"), std::string(8, '\0'));
  Write(Data("records.dat.new-Ab34cD"), "stale");
  const std::string before = Read(Data("settings.dat"));
  fs::permissions(root / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(limits::RunWithin(10s, [] {
              if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
              LoadSavedFiles();
              return true;
            }),
            "");
  EXPECT_TRUE(fs::exists(Data("boss.dat")));
  EXPECT_EQ(Read(Data("settings.dat")), before);
}

TEST_F(HostileFolder, AClosingScreenDescriptionOrScoreSettingsThatArePipesOrDevicesReadAsUnreadable) {
  fs::create_directories(root / "wdata");
  const fs::path config = root / "wdata" / "config.ini", online = Data("online.ini");
  for (const bool pipe : {true, false}) {
    fs::remove(config);
    fs::remove(online);
    if (pipe) {
      ASSERT_EQ(mkfifo(config.c_str(), 0644), 0);
      ASSERT_EQ(mkfifo(online.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", config);
      fs::create_symlink("/dev/zero", online);
    }
    EXPECT_EQ(limits::RunWithin(10s, [] {
                TShareScreen screen;
                screen.Create();
                screen.Load(0);
                const TOnlineSettings settings = LoadOnlineSettings();
                return !screen.Valid && settings.Problem.starts_with("data/online.ini: ") &&
                       settings.Problem.find("not a regular file") != std::string::npos;
              }),
              "")
        << (pipe ? "pipes" : "devices");
  }
}

// The real thing where the test may mount (a small private tmpfs, as root); elsewhere a file-size limit, which
// fails the same writes the same way (EFBIG instead of ENOSPC).
TEST_F(HostileFolder, AFullDiskEndsTheGameNamingTheFileAndKeepsItWhole) {
  const fs::path full = root / "full";
  fs::create_directories(full);
  int log[2];                                                     // a pipe: no file-size limit applies to it
  ASSERT_EQ(pipe(log), 0);
  const std::string result = limits::RunWithin(20s, [&] {
    dup2(log[1], STDERR_FILENO);
    const bool tmpfs = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") == 0;
    std::fprintf(stderr, "full disk: %s\n", tmpfs ? "a 64 KB tmpfs" : "a file-size limit");
    fs::create_directories(full / "data");
    platform::SetRoot(full.string());
    LoadSavedFiles();                                             // a first start writes both files
    const std::string before = Read(full / "data" / "settings.dat");
    if (tmpfs) {                                                  // fill the disk to its last block
      const int filler = open((full / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string block(4096, 'x');
      while (write(filler, block.data(), block.size()) > 0) {}
      while (write(filler, block.data(), 1) > 0) {}
      close(filler);
    } else {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{16, 16};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    Settings.SoundVolume = 7;
    const std::string saved = limits::RunWithin(10s, [] {
      SaveSettings();
      return true;
    });
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(full / "data")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The save ended the game through its message, and nothing of it is left but the old file, whole.
    return saved == "failed (exit status 1)" && Read(full / "data" / "settings.dat") == before &&
           names == std::vector<std::string>{"records.dat", "settings.dat"};
  });
  close(log[1]);
  std::string message;
  char chunk[4096];
  for (ssize_t n; (n = read(log[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<size_t>(n));
  close(log[0]);
  EXPECT_EQ(result, "");
  std::cout << message.substr(0, message.find('\n')) << "\n";   // which kind of full disk this run had
  EXPECT_NE(message.find((full / "data" / "settings.dat").string()), std::string::npos) << message;
  EXPECT_NE(message.find("cannot write it"), std::string::npos) << message;
}

}  // namespace
