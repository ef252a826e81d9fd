// Opening files with the desktop's opener, message boxes, and the end of the program on a file error.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

extern char** environ;

namespace platform {
namespace {
std::vector<std::string> simulatedOpens;           // what the simulated desktop was asked to open

void ForgetChildren() {
  // The opener is never awaited: with SIGCHLD ignored the kernel reaps it, so no zombie stays behind.
  static bool done = false;
  if (done) return;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NOCLDWAIT;
  sigaction(SIGCHLD, &action, nullptr);
  done = true;
}
}  // namespace

bool ShellOpen(const std::string& gamePath) {
  const std::vector<std::string> arguments = OpenerArguments(gamePath);
  if (detail::Simulated()) {
    detail::LogSimulated("shell-open: " + gamePath);
    simulatedOpens.push_back(gamePath);
    return !arguments.empty();
  }
  if (arguments.empty()) return false;
  ForgetChildren();
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The opener starts with default signal handling and nothing blocked, whatever the game changed for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGUSR1);
  sigaddset(&defaults, SIGUSR2);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const bool started = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  if (!started) std::fprintf(stderr, "cannot start %s for %s\n", argv[0], arguments[1].c_str());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

const std::vector<std::string>& SimulatedShellOpens() { return simulatedOpens; }

namespace {
BoxAnswer simulatedYesNo = BoxAnswer::No;
}

void SimulateYesNoAnswer(BoxAnswer answer) { simulatedYesNo = answer; }

BoxAnswer MessageBox(const std::string& title, const std::string& text, bool yesNo) {
  const BoxAnswer refusal = yesNo ? BoxAnswer::No : BoxAnswer::Ok;
  if (detail::Simulated()) {
    detail::LogSimulated("message-box: " + title + ": " + text);
    return yesNo ? simulatedYesNo : BoxAnswer::Ok;
  }
  if (detail::EnsureVideo()) {
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) {
      if (!yesNo) return BoxAnswer::Ok;
      return pressed == 1 ? BoxAnswer::Yes : BoxAnswer::No;
    }
  }
  // No desktop to show it on: the text goes to the terminal and the careful answer is taken.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  return refusal;
}

void FatalFileError(const std::string& file, const std::string& reason) {
  const std::string text = "The file \"" + file + "\" cannot be used: " + reason +
                           ".\nThe game has to close; nothing was changed in that file.";
  std::fprintf(stderr, "Quorvane: file error: %s: %s\n", file.c_str(), reason.c_str());
  std::fflush(stderr);
  detail::MinimiseAllWindows();                         // a full-screen picture would hide the box
  MessageBox("Quorvane", text, false);
  std::exit(1);
}

}  // namespace platform
