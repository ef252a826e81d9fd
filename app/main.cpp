// The game executable: its command line, the folders it plays from, a clear word when there is no display,
// then the whole program.
//   quorvane [--root DIR] [--lang CODE] [--levels DIR] [--window WxH] [--fullscreen | --windowed]
//            [--watch FILE.qrp [--speed N]] [--help] [--version]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/command_line.h"
#include "core/language.h"
#include "core/level_sets.h"
#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/window_size.h"
#include "shell/replay_watch.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif
#ifndef QUORVANE_INSTALLED_DATA                   // the installed data relative to the executable's folder
#define QUORVANE_INSTALLED_DATA "../share/quorvane"
#endif

namespace {

// What --help says of the folders the game would play from.
std::string DescribeFolders(const std::string& root) {
  const platform::GameFolders folders = platform::FindGameFolders(root, QUORVANE_INSTALLED_DATA);
  if (!folders.Problem.empty()) return "Working folder: none found: " + folders.Problem + ".\n";
  return "Working folder: " + folders.Data + "\nPlayer's files: " + folders.Player +
         "/data (settings.dat, records.dat, preferences.ini)\n";
}

}  // namespace

int main(int argc, char** argv) {
  GameCommandLine line;
  if (const std::optional<int> status = ReadCommandLine(argc, argv, line, DescribeFolders)) return *status;
  if (line.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  const platform::GameFolders folders = platform::FindGameFolders(line.root, QUORVANE_INSTALLED_DATA);
  if (!folders.Problem.empty()) {
    std::fprintf(stderr, "quorvane: %s\n", folders.Problem.c_str());
    return 1;
  }
  std::string why;
  const bool display = platform::DisplayAvailable(why);
  Replay replay;
  if (!line.watch.empty()) {
    // A replay that cannot be played is said at once, in a box too: it may have been opened from a file manager.
    std::error_code ignored;
    const std::string file = std::filesystem::absolute(line.watch, ignored).string();
    std::string error;
    if (!ReadReplayToWatch(file, replay, error)) {
      std::fprintf(stderr, "quorvane: %s\n", error.c_str());
      if (display) platform::MessageBox("Quorvane", "This replay cannot be watched: " + error, false);
      return 2;
    }
  }
  // One set for the whole run, compiled now with the build's checks: a set that fails is said and refused,
  // display or not.
  std::string levelsFolder;
  if (!line.levels.empty() && line.watch.empty()) {
    std::error_code ignored;
    levelsFolder = std::filesystem::absolute(line.levels, ignored).lexically_normal().string();
    LevelSetEntry set;
    if (!CheckLevelSet(levelsFolder, set)) {
      std::fprintf(stderr, "quorvane: the level set %s cannot be played: %s\n", line.levels.c_str(), set.Error.c_str());
      return 2;
    }
  }
  if (!display) {
    std::fprintf(stderr, "quorvane: no display: %s\n", why.c_str());
    return 1;
  }
  // Watching writes nothing: a player's folder that is not there yet is not made.
  const bool watching = !line.watch.empty();
  const bool playerFolder = !watching || std::filesystem::is_directory(folders.Player);
  if (folders.Installed && !watching && !platform::MakePlayerFolder(folders.Player, why)) {
    std::fprintf(stderr, "quorvane: %s\n", why.c_str());
    return 1;
  }
  CommandLineLanguage = line.language;
  platform::SetRoot(folders.Data);
  platform::SetPlayerFolder(folders.Player);
  // Every file goes through the two folders above; the current folder is the player's, so that nothing the
  // game writes can land in the install or wherever the game was started from.
  const std::string current = playerFolder ? folders.Player : folders.Data;
  if (chdir(current.c_str()) != 0) {
    std::fprintf(stderr, "quorvane: cannot enter %s\n", current.c_str());
    return 1;
  }
  CommandLineWindow.Width = line.windowWidth;
  CommandLineWindow.Height = line.windowHeight;
  CommandLineWindow.Windowed = line.windowed;
  if (!line.levels.empty() && !watching) {
    LevelSetEntry set;
    if (!PlayLevelSet(levelsFolder, set)) {          // checked above, and changed since
      std::fprintf(stderr, "quorvane: the level set %s cannot be played: %s\n", line.levels.c_str(), set.Error.c_str());
      return 2;
    }
    FixLevelSet(true);
    StartGameAtOnce(line.play);
  }
  SetWatchRealTime(true);                         // a replay watched in the game runs at the game's pace
  if (watching) {
    StartWatch(std::move(replay), WatchAfter::EndProgram, WatchTitleFromFileName(line.watch));
    SetWatchSpeed(line.speed);
  }
  RunMainBlock();
  if (!watching) return 0;
  switch (WatchResult()) {
    case WatchOutcome::Ended:
      std::printf("replay-score %d\nreplay-frames %lld\nreplay-seconds %.3f\n", WatchFinalScore(),
                  static_cast<long long>(WatchFramesPlayed()), WatchWallSeconds());
      return 0;
    case WatchOutcome::OutOfStep:
      std::printf("replay-out-of-step\n");
      platform::MessageBox("Quorvane", "This replay does not play back in this version of the game: " +
                                           WatchProblem() + ".", false);
      return 3;
    default:
      return 0;                                   // left, or the window was closed
  }
}
