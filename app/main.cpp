// The game executable: its command line, the folders it plays from, a clear word when there is no display,
// then the whole program.
//   quorvane [--root DIR] [--lang CODE] [--help] [--version]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/language.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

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
  std::string language;                           // --lang CODE; empty: the preference, else the locale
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
    else if (arg == "--lang" && i + 1 < argc) line.language = argv[++i];
    else if (arg.rfind("--lang=", 0) == 0) line.language = arg.substr(7);
    else if (arg != "--root" && arg != "--lang") line.error = "unknown option " + arg;
    if (arg.rfind("--root", 0) == 0 && line.root.empty() && line.error.empty()) line.error = "--root needs a folder";
    if (arg.rfind("--lang", 0) == 0 && line.error.empty() && !SpeaksLanguage(line.language))
      line.error = "--lang needs a language of the game: " + SpokenLanguages();
  }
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
      "usage: quorvane [--root DIR] [--lang CODE] [--help] [--version]\n"
      "Quorvane, a ball-and-bat arcade game.\n"
      "\n"
      "  --root DIR   play from the working folder DIR (its data/, sound/ and wdata/); the settings, records\n"
      "               and boss snapshot are kept in DIR/data too\n"
      "  --lang CODE  speak this language for this run (%s); without it the language preference of\n"
      "               data/preferences.ini, else the system's (LC_ALL, LC_MESSAGES, LANG)\n"
      "  --help       print this text and exit\n"
      "  --version    print the version and exit\n"
      "\n",
      SpokenLanguages().c_str());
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
    std::fprintf(stderr, "quorvane: %s\nusage: quorvane [--root DIR] [--lang CODE] [--help] [--version]\n", line.error.c_str());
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
  if (!platform::DisplayAvailable(why)) {
    std::fprintf(stderr, "quorvane: no display: %s\n", why.c_str());
    return 1;
  }
  if (folders.Installed && !platform::MakePlayerFolder(folders.Player, why)) {
    std::fprintf(stderr, "quorvane: %s\n", why.c_str());
    return 1;
  }
  CommandLineLanguage = line.language;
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
