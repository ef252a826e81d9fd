// The real game (the harness) in hostile working folders: pipes and devices in place of its files, a link
// planted at a save's temporary name, a folder it may not write to, a disk that takes no more bytes.
// Every run has a time limit, so a game that hangs fails its test instead of blocking the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness_run.h"

namespace fs = std::filesystem;

namespace {
const std::string kHarness = std::string(QUORVANE_GAME_DIR) + "/quorvane-harness";

struct ShellRun {
  int status = -1;                   // exit status; 137 when the time limit killed it
  std::string err;
};

// Runs the harness on `root`, killed after 60 s at the latest. `limits` are shell commands run first (a
// file size limit); `unprivileged` runs it as the user nobody when the test runs as root, who may write
// anywhere. Its stderr goes through a pipe to a process without those limits, so the messages always arrive.
ShellRun RunHarness(const fs::path& root, const std::string& arguments, const std::string& limits = "",
                    bool unprivileged = false) {
  const fs::path errFile = root.parent_path() / (root.filename().string() + "-stderr.txt");
  const std::string user = unprivileged && geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "SDL_AUDIODRIVER=dummy bash -o pipefail -c '( " + limits + " exec timeout -s KILL 60 " +
                              user + kHarness + " --root " + root.string() + " " + arguments +
                              " ) 2>&1 > /dev/null | cat' > " + errFile.string();
  ShellRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = testrun::ReadText(errFile);
  fs::remove(errFile);
  return run;
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class HostileFolder : public ::testing::Test {
protected:
  void SetUp() override {
    folder = testrun::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    root = folder / "game";
    fs::create_directories(root / "data");
  }
  void TearDown() override {
    fs::permissions(root / "data", fs::perms::owner_all, fs::perm_options::add);
    if (!HasFailure()) fs::remove_all(folder);
  }
  fs::path folder, root;
};

TEST(HostileFiles, PipesAndDevicesInPlaceOfTheGamesFilesReadAsMissingAndTheGameRuns) {
  testrun::PrivateRoot linked("hostile_files");
  const fs::path data = linked.Path() / "data";
  // The quad every picture is drawn on, every font and every pack: a device, or a pipe nobody writes to.
  // The font folders are links into the generated folder: each becomes a folder of its own first.
  std::vector<fs::path> replaced;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.is_symlink() && entry.is_directory()) {
      const fs::path generated = fs::read_symlink(entry.path());
      fs::remove(entry.path());
      fs::create_directory(entry.path());
      for (const auto& file : fs::directory_iterator(generated)) replaced.push_back(entry.path() / file.path().filename());
      continue;
    }
    const std::string ext = entry.path().extension().string();
    if (ext == ".x" || ext == ".dat") replaced.push_back(entry.path());
  }
  ASSERT_GT(replaced.size(), 3u);
  for (size_t i = 0; i < replaced.size(); ++i) {
    fs::remove(replaced[i]);                      // the link into the generated folder, never the file
    if (i % 2)
      fs::create_symlink("/dev/zero", replaced[i]);
    else
      ASSERT_EQ(mkfifo(replaced[i].c_str(), 0644), 0);
  }
  const ShellRun run = RunHarness(linked.Path(), "--frames 20");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(HostileFolder, ALinkPlantedAtATemporaryNameIsRemovedAtStartAndNothingOutsideIsWritten) {
  const fs::path outside = folder / "outside.txt";
  WriteFile(outside, "not the game's");
  fs::create_symlink(outside, root / "data" / "settings.dat.new");
  const ShellRun run = RunHarness(root, "--frames 3");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testrun::ReadText(outside), "not the game's");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "data" / "settings.dat")));
  EXPECT_EQ(fs::file_size(root / "data" / "settings.dat"), 36u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "data" / "settings.dat.new")));
}

TEST_F(HostileFolder, AReadOnlyFolderWithAStaleSnapshotStarts) {
  ASSERT_EQ(RunHarness(root, "--frames 1").status, 0);   // settings and records as a first start makes them
  WriteFile(root / "data" / "boss.dat", std::string(8, '\0'));
  fs::permissions(root / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const ShellRun run = RunHarness(root, "--frames 3", "", true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("boss.dat"), std::string::npos) << run.err;   // said on stderr, not fatal
  EXPECT_TRUE(fs::exists(root / "data" / "boss.dat"));
}

TEST_F(HostileFolder, ADiskThatTakesNoMoreBytesEndsTheGameWithAMessageNamingTheFile) {
  // A file size limit of 0 fails every write the way a full disk does; stderr goes through a pipe to a
  // process without the limit so that the message itself can be written.
  const ShellRun run = RunHarness(root, "--frames 3", "ulimit -f 0; trap \"\" XFSZ;");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("settings.dat"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(root / "data" / "settings.dat"));
}

}  // namespace
