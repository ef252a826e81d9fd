// End-to-end tests written as a shell script: the real game on a private X display (Xvfb) with a window manager
// (openbox), driven by xdotool. Every script starts with the same prelude; it writes one line per observation to
// a report that the test reads back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "harness_run.h"

namespace desktop_script {
// The prelude: a display of the script's own, openbox on it (ready once it has announced itself on the root
// window; a minute at most, else the script ends with "no-window-manager"), the working folder as the current
// folder, and `start_game [NAME=value ...]`, which starts the game there with those variables set, its output
// in game.log and its process id in GPID. The game, the window manager and the display end with the script,
// also when `timeout` ends the script.
inline constexpr const char* kPrelude = R"SH(
set -u
exec 3>"$REPORT"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$ROOT/display" >/dev/null 2>&1 & XPID=$!
for i in $(seq 1 300); do [ -s "$ROOT/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$ROOT/display")"
openbox >/dev/null 2>&1 & WPID=$!
WM=no
for i in $(seq 1 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { WM=yes; break; }
  sleep 0.2
done
[ "$WM" = yes ] || { echo "no-window-manager" >&3; exit 1; }
cd "$ROOT"
GPID=""
cleanup() { kill $GPID $WPID $XPID 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
trap 'exit 1' TERM INT
start_game() { env "$@" SDL_AUDIODRIVER=dummy "$GAME" --root "$ROOT" --lang ru >"$ROOT/game.log" 2>&1 & GPID=$!; }
)SH";

inline bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The first of `programs` that is not installed, or nullptr.
inline const char* Missing(std::initializer_list<const char*> programs) {
  for (const char* program : {"Xvfb", "openbox", "xprop", "xdotool", "timeout"})
    if (!Installed(program)) return program;
  for (const char* program : programs)
    if (!Installed(program)) return program;
  return nullptr;
}

struct Outcome {
  int status;                        // the script's exit status as std::system gives it; 0 = it ran to its end
  std::string lines;                 // the report, as far as the script got
};

// Runs the prelude and `body` in the working folder `root` for at most `limitSeconds`.
inline Outcome Run(const std::filesystem::path& root, const std::string& body, int limitSeconds) {
  const std::string scriptFile = (root / "desktop.sh").string(), report = (root / "report.txt").string();
  std::ofstream(scriptFile) << kPrelude << body;
  const std::string command = "ROOT='" + root.string() + "' REPORT='" + report + "' GAME='" + QUORVANE_GAME_DIR +
                              "/quorvane' timeout " + std::to_string(limitSeconds) + " bash '" + scriptFile + "'";
  const int status = std::system(command.c_str());
  return Outcome{status, testrun::ReadText(report)};
}
}  // namespace desktop_script
