// Where the game plays from: --root, the build's folder beside the executable, or an install with the player's
// files in their own folder; and how names are found when the read-only data and the player's files part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
class GameFolders : public ::testing::Test {
protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("quorvane-folders-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base / "build" / "game" / "data");
    fs::create_directories(base / "usr" / "bin");
    fs::create_directories(base / "usr" / "share" / "quorvane" / "data");
    fs::create_directories(base / "home" / "quorvane");
  }
  void TearDown() override {
    platform::SetRoot(".");
    platform::SetPlayerFolder("");
    fs::remove_all(base);
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  fs::path base;
};

TEST_F(GameFolders, ChoosesRootThenTheBuildFolderThenTheInstall) {
  const std::string build = (base / "build" / "game").string(), bin = (base / "usr" / "bin").string();
  const std::string installed = (base / "usr" / "share" / "quorvane").string();
  const std::string home = (base / "home" / "quorvane").string();

  // --root wins, even over a build folder; the player's files stay in it.
  platform::GameFolders f = platform::ChooseGameFolders(build, bin, installed, home);
  EXPECT_EQ(f.Data, build);
  EXPECT_EQ(f.Player, build);
  EXPECT_FALSE(f.Installed);

  // The build's folder: data/ beside the executable, wherever the game was started from.
  f = platform::ChooseGameFolders("", build, build + "/../share/quorvane", home);
  EXPECT_EQ(f.Data, build);
  EXPECT_EQ(f.Player, build);

  // Installed: nothing beside the executable, the data in the install, the player's files at home.
  f = platform::ChooseGameFolders("", bin, bin + "/../share/quorvane", home);
  EXPECT_EQ(f.Data, installed);
  EXPECT_EQ(f.Player, home);
  EXPECT_TRUE(f.Installed);
  EXPECT_EQ(f.Problem, "");

  // No folder at all: the reason says where it looked and what to do.
  f = platform::ChooseGameFolders("", bin, bin + "/../share/nothing", home);
  EXPECT_EQ(f.Data, "");
  EXPECT_NE(f.Problem.find(bin), std::string::npos) << f.Problem;
  EXPECT_NE(f.Problem.find("--root"), std::string::npos) << f.Problem;

  f = platform::ChooseGameFolders((base / "missing").string(), bin, installed, home);
  EXPECT_NE(f.Problem.find("missing"), std::string::npos) << f.Problem;

  f = platform::ChooseGameFolders("", bin, installed, "");
  EXPECT_FALSE(f.Problem.empty());
}

TEST(PlayerDataHome, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/quorvane"},
      {"/data/me/", "/home/me", "/data/me/quorvane"},
      {nullptr, "/home/me", "/home/me/.local/share/quorvane"},
      {"", "/home/me", "/home/me/.local/share/quorvane"},
      {"relative/place", "/home/me", "/home/me/.local/share/quorvane"},  // a relative value is ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::PlayerDataHome(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST_F(GameFolders, InstalledNamesReadTheInstallAndWriteThePlayersFolder) {
  const fs::path installed = base / "usr" / "share" / "quorvane", home = base / "home" / "quorvane";
  Write(installed / "data" / "Levels.dat", "levels");
  Write(installed / "data" / "records.dat", "shipped by mistake");
  fs::create_directories(home / "data");
  Write(home / "data" / "Records.dat", "mine");
  platform::SetRoot(installed.string());
  platform::SetPlayerFolder(home.string());

  EXPECT_EQ(platform::ResolvePath("data\\levels.dat"), (installed / "data" / "Levels.dat").string());
  EXPECT_EQ(platform::ResolvePath("data\\records.dat"), (home / "data" / "Records.dat").string());
  // A file that is nowhere yet is made in the player's folder, never in the install.
  EXPECT_EQ(platform::ResolvePath("data\\settings.dat"), (home / "data" / "settings.dat").string());
  EXPECT_EQ(platform::ResolvePath("BEFORE_BLOCKS_REINIT.txt"), (home / "BEFORE_BLOCKS_REINIT.txt").string());
  // Names that try to leave the folders stay in the player's.
  EXPECT_EQ(platform::ResolvePath("..\\..\\etc\\passwd").rfind(home.string(), 0), 0u);

  std::string reason;
  ASSERT_TRUE(platform::WriteFileAtomically("data\\settings.dat", "0123", 4, reason)) << reason;
  EXPECT_TRUE(fs::exists(home / "data" / "settings.dat"));
  EXPECT_FALSE(fs::exists(installed / "data" / "settings.dat"));
}

TEST_F(GameFolders, MakesThePlayersDataFolderWithItsParents) {
  const fs::path home = base / "fresh" / "share" / "quorvane";
  std::string reason;
  ASSERT_TRUE(platform::MakePlayerFolder(home.string(), reason)) << reason;
  EXPECT_TRUE(fs::is_directory(home / "data"));
  Write(base / "file", "x");
  EXPECT_FALSE(platform::MakePlayerFolder((base / "file" / "below").string(), reason));
  EXPECT_NE(reason.find("below"), std::string::npos) << reason;
}

}  // namespace
