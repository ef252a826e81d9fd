// The game executable: its command line, the folders it plays from, a clear word when there is no display,
// then the whole program.
//   quorvane [--root DIR] [--watch FILE.qrp [--speed N]] [--help] [--version]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/replay_watch.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif
#ifndef QUORVANE_INSTALLED_DATA                   // the installed data relative to the executable's folder
#define QUORVANE_INSTALLED_DATA "../share/quorvane"
#endif

namespace {

struct CommandLine {
  bool help = false, version = false;
  std::string root;                               // --root DIR; empty: found beside the executable or installed
  std::string watch;                              // --watch FILE: play this replay, then end
  int speed = 1;                                  // --speed N: the watch's speed at start, 1, 2, 4 or 8
  std::string error;                              // a bad command line, said in one line
};

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc && line.error.empty(); ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") line.help = true;
    else if (arg == "--version") line.version = true;
    else if (arg == "--root" && i + 1 < argc) line.root = argv[++i];
    else if (arg.rfind("--root=", 0) == 0) line.root = arg.substr(7);
    else if (arg == "--watch" && i + 1 < argc) line.watch = argv[++i];
    else if (arg.rfind("--watch=", 0) == 0) line.watch = arg.substr(8);
    else if (arg == "--speed" && i + 1 < argc) {
      const std::string speed = argv[++i];
      line.speed = speed == "1" ? 1 : speed == "2" ? 2 : speed == "4" ? 4 : speed == "8" ? 8 : 0;
      if (line.speed == 0) line.error = "--speed is 1, 2, 4 or 8";
    } else if (arg != "--root" && arg != "--watch") line.error = "unknown option " + arg;
    if (arg.rfind("--root", 0) == 0 && line.root.empty() && line.error.empty()) line.error = "--root needs a folder";
    // A bare --watch at the end is the desktop entry's "--watch %f" started without a file: a plain start.
    if (arg.rfind("--watch=", 0) == 0 && line.watch.empty() && line.error.empty()) line.error = "--watch needs a replay file";
  }
  if (line.speed != 1 && line.watch.empty() && line.error.empty()) line.error = "--speed goes with --watch";
  return line;
}

platform::GameFolders FindFolders(const std::string& root) {
  const std::string executable = platform::ExecutableFolder();
  const std::string installed = executable.empty() ? "" : executable + "/" + QUORVANE_INSTALLED_DATA;
  return platform::ChooseGameFolders(root, executable, installed,
                                     platform::PlayerDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

void PrintHelp(const platform::GameFolders& folders) {
  std::printf(
      "usage: quorvane [--root DIR] [--watch FILE.qrp [--speed N]] [--help] [--version]\n"
      "Quorvane, a ball-and-bat arcade game.\n"
      "\n"
      "  --root DIR   play from the working folder DIR (its data/, sound/ and wdata/); the settings, records\n"
      "               and boss snapshot are kept in DIR/data too\n"
      "  --watch FILE.qrp  watch the replay of a game, then end; nothing of yours is changed.  While\n"
      "               watching: P or Space pause, Right or F doubles the speed (up to 8x), Left halves it,\n"
      "               Esc leaves\n"
      "  --speed N    the speed a watch starts at: 1, 2, 4 or 8\n"
      "  --help       print this text and exit\n"
      "  --version    print the version and exit\n"
      "\n");
  if (!folders.Problem.empty()) {
    std::printf("Working folder: none found: %s.\n", folders.Problem.c_str());
  } else {
    std::printf("Working folder: %s\n", folders.Data.c_str());
    std::printf("Player's files: %s/data (settings.dat, records.dat)\n", folders.Player.c_str());
  }
  std::printf(
      "\n"
      "Signals: SIGUSR1 brings a hidden game back (after the boss key), SIGUSR2 makes a hidden game quit,\n"
      "SIGTERM and SIGINT end the game cleanly.  Example: kill -USR1 $(pidof quorvane)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "quorvane: %s\nusage: quorvane [--root DIR] [--watch FILE.qrp [--speed N]] [--help] [--version]\n",
                 line.error.c_str());
    return 2;
  }
  if (line.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  const platform::GameFolders folders = FindFolders(line.root);
  if (line.help) {
    PrintHelp(folders);
    return 0;
  }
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
  platform::SetRoot(folders.Data);
  platform::SetPlayerFolder(folders.Player);
  // Every file goes through the two folders above; the current folder is the player's, so that nothing the
  // game writes can land in the install or wherever the game was started from.
  const std::string current = playerFolder ? folders.Player : folders.Data;
  if (chdir(current.c_str()) != 0) {
    std::fprintf(stderr, "quorvane: cannot enter %s\n", current.c_str());
    return 1;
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
