// The game executable: its command line, the folders it plays from, a clear word when there is no display,
// then the whole program.
//   quorvane [--root DIR] [--help] [--version]
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/command_line.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif
#ifndef QUORVANE_INSTALLED_DATA                   // the installed data relative to the executable's folder
#define QUORVANE_INSTALLED_DATA "../share/quorvane"
#endif

namespace {

platform::GameFolders FindFolders(const std::string& root) {
  const std::string executable = platform::ExecutableFolder();
  const std::string installed = executable.empty() ? "" : executable + "/" + QUORVANE_INSTALLED_DATA;
  return platform::ChooseGameFolders(root, executable, installed,
                                     platform::PlayerDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

// What --help says of the folders the game would play from.
std::string DescribeFolders(const std::string& root) {
  const platform::GameFolders folders = FindFolders(root);
  if (!folders.Problem.empty()) return "Working folder: none found: " + folders.Problem + ".\n";
  return "Working folder: " + folders.Data + "\nPlayer's files: " + folders.Player +
         "/data (settings.dat, records.dat)\n";
}

}  // namespace

int main(int argc, char** argv) {
  GameCommandLine line;
  if (const std::optional<int> status = ReadCommandLine(argc, argv, line, DescribeFolders)) return *status;
  if (line.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  const platform::GameFolders folders = FindFolders(line.root);
  if (!folders.Problem.empty()) {
    std::fprintf(stderr, "quorvane: %s\n", folders.Problem.c_str());
    return 1;
  }
  std::string why;
  if (!platform::DisplayAvailable(why)) {
    std::fprintf(stderr, "quorvane: no display: %s\n", why.c_str());
    return 1;
  }
  if (folders.Installed && !platform::MakePlayerFolder(folders.Player, why)) {
    std::fprintf(stderr, "quorvane: %s\n", why.c_str());
    return 1;
  }
  platform::SetRoot(folders.Data);
  platform::SetPlayerFolder(folders.Player);
  // Every file goes through the two folders above; the current folder is the player's, so that nothing the
  // game writes can land in the install or wherever the game was started from.
  if (chdir(folders.Player.c_str()) != 0) {
    std::fprintf(stderr, "quorvane: cannot enter %s\n", folders.Player.c_str());
    return 1;
  }
  RunMainBlock();
  return 0;
}
