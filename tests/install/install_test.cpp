// The game as a packaged desktop game: its command line, the word it says without a display, an install into
// a prefix that it plays from with the player's files at home, and the Debian package.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "scenario/e2e_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kBuildDir = QUORVANE_BINARY_DIR;
const std::string kGame = std::string(QUORVANE_GAME_DIR) + "/quorvane";

// Every file under `root` with its size and time of change: what an install holds.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& root) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    files[name] = {e.is_regular_file() ? e.file_size() : 0, fs::last_write_time(e.path())};
  }
  return files;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Starts `program` in the folder `cwd` with its errors going to `errFile`; the environment is the test's.
pid_t Start(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& errFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

TEST(CommandLine, HelpAndVersionPrintAndEndAtOnce) {
  const fs::path scratch = testrun::FreshFolder("command-line");
  const testrun::Outcome help = testrun::Run({kGame, "--help"}, scratch);
  EXPECT_EQ(help.status, 0) << help.err;
  for (const char* part : {"usage: quorvane", "--root DIR", "--version", "SIGUSR1", "SIGUSR2", "SIGTERM"})
    EXPECT_TRUE(Has(help.out, part)) << part << " is missing from:\n" << help.out;
  // The working folder it would use: the build's, beside the executable, wherever it was started from.
  EXPECT_TRUE(Has(help.out, "Working folder: " + fs::path(QUORVANE_GAME_DIR).lexically_normal().string()))
      << help.out;

  const testrun::Outcome version = testrun::Run({kGame, "--version"}, scratch);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("quorvane ") + QUORVANE_VERSION + "\n");

  for (const std::vector<std::string>& bad : {std::vector<std::string>{kGame, "--fast"}, {kGame, "--root"}}) {
    const testrun::Outcome refused = testrun::Run(bad, scratch);
    EXPECT_EQ(refused.status, 2) << bad.back();
    EXPECT_TRUE(Has(refused.err, "usage: quorvane")) << refused.err;
  }
  fs::remove_all(scratch);
}

// A display number no server here answers on: neither its socket nor, for the test's short life, its port.
std::string SilentDisplay() {
  for (int n = 31900; n < 32000; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
  return ":31999";
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoInOneLineAndEnds) {
  struct Case {
    const char* what;
    std::string display, wayland;  // empty: unset
    const char* says;              // part of the line
  };
  // The second case is a session whose display has gone (an ssh -X that ended, a stopped Xvfb): SDL would
  // fall back to drawing offscreen, where nobody sees the game.
  const Case cases[] = {
      {"no display named", "", "", "DISPLAY nor WAYLAND_DISPLAY"},
      {"a display that does not answer", SilentDisplay(), "", "nothing answers at DISPLAY=:"},
      {"neither display answers", SilentDisplay(), "wayland-31999", "WAYLAND_DISPLAY=wayland-31999 nor DISPLAY=:"},
  };
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path scratch = testrun::FreshFolder("no-display");
    c.display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", c.display.c_str(), 1);
    c.wayland.empty() ? unsetenv("WAYLAND_DISPLAY") : setenv("WAYLAND_DISPLAY", c.wayland.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);  // a Wayland session always has one
    const pid_t game = Start({kGame}, scratch, scratch / "err");
    ASSERT_GT(game, 0);
    // The limit only guards against a hang; how fast it ends is measured in the note, not here.
    const int status = e2e::WaitForExit(game, 30s);
    display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(status, 1);
    const std::string err = testrun::ReadText(scratch / "err");
    EXPECT_EQ(err.rfind("quorvane: no display: ", 0), 0u) << err;
    EXPECT_TRUE(Has(err, c.says)) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Nothing was written: the game stopped before it touched its files.
    EXPECT_FALSE(fs::exists(fs::path(QUORVANE_GAME_DIR) / "data" / "settings.dat.new"));
    fs::remove_all(scratch);
  }
}

TEST(Install, TheInstalledGamePlaysWithThePlayersFilesAtHomeAndWritesNothingInThePrefix) {
  if (!e2e::ToolExists("xdotool") || !e2e::ToolExists("import")) GTEST_SKIP() << "xdotool or ImageMagick missing";
  const fs::path folder = testrun::FreshFolder("install");
  const fs::path prefix = folder / "prefix", home = folder / "home", elsewhere = folder / "elsewhere";
  fs::create_directories(home);
  fs::create_directories(elsewhere);
  const testrun::Outcome install =
      testrun::Run({QUORVANE_CMAKE_COMMAND, "--install", kBuildDir.string(), "--prefix", prefix.string()}, folder);
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  // The usual places under the prefix; the generator's files only, none of a player's.
  for (const char* file : {"bin/quorvane", "share/quorvane/data/Levels.dat", "share/quorvane/data/MainMenu.dat",
                           "share/quorvane/sound", "share/quorvane/wdata/config.ini",
                           "share/applications/org.quorvane.quorvane.desktop", "bin/quorvane-editor",
                           "share/applications/org.quorvane.editor.desktop", "share/man/man6/quorvane-editor.6",
                           "share/metainfo/org.quorvane.quorvane.metainfo.xml",
                           "share/icons/hicolor/16x16/apps/quorvane.png",
                           "share/icons/hicolor/48x48/apps/quorvane.png",
                           "share/icons/hicolor/256x256/apps/quorvane.png", "share/man/man6/quorvane.6"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  for (const char* file : {"settings.dat", "records.dat", "boss.dat"})
    EXPECT_FALSE(fs::exists(prefix / "share/quorvane/data" / file)) << file;

  if (e2e::ToolExists("desktop-file-validate")) {
    for (const char* entry : {"org.quorvane.quorvane.desktop", "org.quorvane.editor.desktop"}) {
      const auto check = testrun::Run({"/usr/bin/desktop-file-validate",
                                       (prefix / "share/applications" / entry).string()}, folder);
      EXPECT_EQ(check.status, 0) << entry << ": " << check.out << check.err;
    }
  }
  if (e2e::ToolExists("appstreamcli")) {
    const auto check = testrun::Run({"/usr/bin/appstreamcli", "validate", "--no-net",
                                     (prefix / "share/metainfo/org.quorvane.quorvane.metainfo.xml").string()}, folder);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
  }
  const auto before = Listing(prefix);

  // A new player on a desktop: a home of their own, started from some other folder.
  const e2e::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  // A machine without a sound device: the game plays on silently and says so once.
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  const pid_t game = Start({(prefix / "bin/quorvane").string()}, elsewhere, folder / "game.err");
  ASSERT_GT(game, 0);
  std::string window;
  e2e::WaitUntil(60s, [&] { return !(window = e2e::VisibleGameWindow(game, folder)).empty(); },
                 [] { std::this_thread::sleep_for(100ms); });
  ASSERT_FALSE(window.empty()) << testrun::ReadText(folder / "game.err");
  // The opening fades last about four seconds; then the main menu stands.
  std::this_thread::sleep_for(8s);
  const fs::path picture = folder / "menu.ppm";
  testrun::Run({"/usr/bin/import", "-window", window, "-depth", "8", picture.string()}, folder);
  // The window as the player saw it stays beside the build, to be looked at.
  const fs::path shown = kBuildDir / "installed_game_menu.png";
  testrun::Run({"/usr/bin/import", "-window", window, shown.string()}, folder);
  EXPECT_GT(e2e::DistinctColours(testrun::ReadText(picture), 64), 16u) << "blank window: " << shown;

  kill(game, SIGTERM);
  EXPECT_EQ(e2e::WaitForExit(game, 30s), 0) << testrun::ReadText(folder / "game.err");
  const std::string said = testrun::ReadText(folder / "game.err");
  size_t silent = 0;
  for (size_t at = said.find("no sound device"); at != std::string::npos; at = said.find("no sound device", at + 1))
    ++silent;
  EXPECT_EQ(silent, 1u) << said;
  const fs::path own = home / ".local/share/quorvane/data";
  EXPECT_EQ(testrun::ReadText(own / "settings.dat").size(), 36u);
  EXPECT_EQ(testrun::ReadText(own / "records.dat").size(), 160u);
  EXPECT_TRUE(Listing(prefix) == before) << "the game wrote into its install";
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";
  if (!HasFailure()) fs::remove_all(folder);
}

TEST(Install, AReplayIsARegisteredFileTypeThatTheDesktopEntryOpensInTheGame) {
  if (!e2e::ToolExists("update-mime-database") || !e2e::ToolExists("xdg-mime") || !e2e::ToolExists("gio"))
    GTEST_SKIP() << "shared-mime-info, xdg-utils or gio missing";
  const fs::path folder = testrun::FreshFolder("install-mime");
  const fs::path prefix = folder / "prefix";
  const testrun::Outcome install =
      testrun::Run({QUORVANE_CMAKE_COMMAND, "--install", kBuildDir.string(), "--prefix", prefix.string()}, folder);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path entry = prefix / "share/applications/org.quorvane.quorvane.desktop";
  const std::string text = testrun::ReadText(entry);
  EXPECT_TRUE(Has(text, "\nExec=quorvane --watch %f\n")) << text;
  EXPECT_TRUE(Has(text, "\nMimeType=application/x-quorvane-replay;\n")) << text;
  if (e2e::ToolExists("desktop-file-validate")) {
    const auto check = testrun::Run({"/usr/bin/desktop-file-validate", entry.string()}, folder);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
  }
  const auto update = testrun::Run({"/usr/bin/update-mime-database", (prefix / "share/mime").string()}, folder);
  ASSERT_EQ(update.status, 0) << update.out << update.err;

  // A replay by its name, and one by its first bytes alone (a download saved under another name).
  const std::string header = std::string("QRPL\x02\x00", 6) + std::string(64, '\x01');
  std::ofstream(folder / "quorvane-1200-Bob.qrp", std::ios::binary) << header;
  std::ofstream(folder / "download", std::ios::binary) << header;
  // As a desktop that answers through GLib asks (GNOME, Xfce...), with only the test's prefix and the system's
  // own types to look in.
  const std::string shared = (prefix / "share").string() + ":/usr/share";
  const std::string home = (folder / "home").string();
  for (const char* name : {"quorvane-1200-Bob.qrp", "download"}) {
    const std::string command = "cd '" + folder.string() + "' && XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS='" + shared +
                                "' XDG_DATA_HOME='" + home + "' xdg-mime query filetype '" + name + "'";
    const auto query = testrun::Run({"/bin/sh", "-c", command}, folder);
    EXPECT_EQ(query.out, "application/x-quorvane-replay\n") << name << ": " << query.err;
  }
  // Launched without a file (the entry's %f then empty), the game starts as usual rather than refusing the line.
  const testrun::Outcome bare = testrun::Run({(prefix / "bin/quorvane").string(), "--help", "--watch"}, folder);
  EXPECT_EQ(bare.status, 0) << bare.err;
  if (!HasFailure()) fs::remove_all(folder);
}

TEST(Install, TheDebianPackageHoldsTheGameItsDataAndItsLibraries) {
  if (!e2e::ToolExists("dpkg-deb") || !e2e::ToolExists("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev missing";
  const fs::path folder = testrun::FreshFolder("debian-package");
  const testrun::Outcome pack = testrun::Run({QUORVANE_CPACK_COMMAND, "-G", "DEB", "--config",
                                              (kBuildDir / "CPackConfig.cmake").string(), "-B", folder.string()},
                                             folder);
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << pack.out;

  const std::string depends = testrun::Run({"/usr/bin/dpkg-deb", "-f", deb.string(), "Depends"}, folder).out;
  for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libc6"})
    EXPECT_TRUE(Has(depends, library)) << library << " is not in: " << depends;
  EXPECT_EQ(testrun::Run({"/usr/bin/dpkg-deb", "-f", deb.string(), "Section"}, folder).out, "games\n");

  const std::string contents = testrun::Run({"/usr/bin/dpkg-deb", "-c", deb.string()}, folder).out;
  for (const char* file : {"./usr/bin/quorvane", "./usr/share/quorvane/data/Levels.dat",
                           "./usr/share/quorvane/wdata/config.ini", "./usr/share/applications/org.quorvane.quorvane.desktop",
                           "./usr/share/metainfo/org.quorvane.quorvane.metainfo.xml",
                           "./usr/share/icons/hicolor/48x48/apps/quorvane.png", "./usr/share/man/man6/quorvane.6",
                           "./usr/share/mime/packages/org.quorvane.quorvane.xml", "./usr/bin/quorvane-editor",
                           "./usr/share/applications/org.quorvane.editor.desktop",
                           "./usr/share/man/man6/quorvane-editor.6"})
    EXPECT_TRUE(Has(contents, file)) << file;
  EXPECT_FALSE(Has(contents, "settings.dat")) << contents;

  // Unpacked into a throwaway root, the game finds its data beside itself.
  const fs::path root = folder / "root";
  ASSERT_EQ(testrun::Run({"/usr/bin/dpkg-deb", "-x", deb.string(), root.string()}, folder).status, 0);
  const testrun::Outcome help = testrun::Run({(root / "usr/bin/quorvane").string(), "--help"}, folder);
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(Has(help.out, "Working folder: " + (root / "usr/share/quorvane").string())) << help.out;
  EXPECT_TRUE(Has(help.out, "/.local/share/quorvane/data") || std::getenv("XDG_DATA_HOME")) << help.out;
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
