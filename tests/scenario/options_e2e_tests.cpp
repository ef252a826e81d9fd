// End to end: the real game in a real window on a private X display with a window manager. The options' display
// mode goes to full screen and back; the window then comes back centred, with the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "menu_harness.h"

namespace {
bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Prints one line per observation; the test reads them back. Every wait has a limit, and `timeout` ends the
// whole script if something still hangs.
constexpr const char* kScript = R"SH(
set -u
exec 3>"$REPORT"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$ROOT/display" >/dev/null 2>&1 & XPID=$!
for i in $(seq 1 50); do [ -s "$ROOT/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$ROOT/display")"
openbox >/dev/null 2>&1 & WPID=$!
sleep 1
cd "$ROOT"
SDL_AUDIODRIVER=dummy "$GAME" >"$ROOT/game.log" 2>&1 & GPID=$!
cleanup() { kill $GPID $WPID $XPID 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
trap 'exit 1' TERM INT
window() { timeout 5 xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -1; }
# "X Y W H" of the visible game window, or "none".
geometry() {
  local w; w=$(window)
  [ -n "$w" ] || { echo none; return; }
  timeout 5 xdotool getwindowgeometry --shell "$w" 2>/dev/null | awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}
windowed() { od -An -tu1 -N1 data/settings.dat | tr -d ' '; }
# The mean brightness of the main menu's column of buttons on the screen, left of where the panels slide in.
column() {
  set -- $(geometry)
  timeout 10 import -window root "$ROOT/screen.png" 2>/dev/null
  convert "$ROOT/screen.png" -crop "300x230+$1+$(($2 + 270))" +repage -format "%[fx:mean]" info: 2>/dev/null
}
key() {
  local w; w=$(window)
  [ -n "$w" ] && timeout 5 xdotool windowactivate --sync "$w" >/dev/null 2>&1
  timeout 5 xdotool key "$1"; sleep 0.4
}
# Waits until the geometry differs from $1 and has held still for a moment.
settle() {
  local last="$1" now
  for i in $(seq 1 60); do
    now=$(geometry)
    if [ "$now" != "$1" ] && [ "$now" != none ] && [ "$now" = "$last" ]; then echo "$now"; return; fi
    last="$now"; sleep 0.25
  done
  echo "$now"
}
for i in $(seq 1 100); do [ -n "$(window)" ] && break; sleep 0.2; done
[ -n "$(window)" ] || { echo "no-window" >&3; exit 0; }
START=$(geometry)
echo "start $START $(windowed)" >&3
# The opening fades read no keys and a key pressed meanwhile would be seen later: wait for the menu.
sleep 7
key Down; key Return          # item 2: the options, focus on the display mode
sleep 1
echo "menu $(column)" >&3
key Return                    # full screen
FULL=$(settle "$START")
echo "full $FULL $(windowed)" >&3
sleep 1
key Return; key Return        # item 2 again, then back to a window
BACK=$(settle "$FULL")
echo "back $BACK $(windowed)" >&3
sleep 2
echo "menu-back $(column)" >&3
kill -0 $GPID 2>/dev/null && echo "alive" >&3
)SH";

struct Geometry { int x = -1, y = -1, w = -1, h = -1, windowed = -1; };

Geometry Read(const std::string& lines, const std::string& tag) {
  Geometry g;
  const size_t at = lines.find(tag + " ");
  if (at != std::string::npos)
    std::sscanf(lines.c_str() + at + tag.size(), "%d %d %d %d %d", &g.x, &g.y, &g.w, &g.h, &g.windowed);
  return g;
}
}  // namespace

// Disabled for now: it passes on its own (about 45 s) but its fixed waits are too short when the machine is
// loaded by a parallel test run, and then the toggle's key is sent before the panel takes it. Run it with
// --gtest_also_run_disabled_tests.
TEST(OptionsEndToEnd, DISABLED_TheDisplayModeGoesToFullScreenAndBackToACentredWindow) {
  for (const char* program : {"Xvfb", "openbox", "xdotool", "import", "convert", "timeout"})
    if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
  menu_harness::PrivateRoot root;
  const std::string scriptFile = (root.Path() / "display.sh").string();
  const std::string report = (root.Path() / "report.txt").string();
  std::ofstream(scriptFile) << kScript;
  const std::string command = "ROOT='" + root.Path().string() + "' REPORT='" + report + "' GAME='" +
                              QUORVANE_GAME_DIR + "/quorvane' timeout 240 bash '" + scriptFile + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  const std::string lines = text.str();    // as far as the script got
  ASSERT_EQ(status, 0) << lines;
  const Geometry start = Read(lines, "start"), full = Read(lines, "full"), back = Read(lines, "back");
  // A window of 800 x 600 in the middle of the 1024 x 768 screen.
  EXPECT_EQ(start.w, 800) << lines;
  EXPECT_EQ(start.h, 600) << lines;
  EXPECT_NEAR(start.x + start.w / 2, 512, 20) << lines;
  EXPECT_NEAR(start.y + start.h / 2, 384, 60) << lines;  // the window manager's title bar pushes it down
  EXPECT_EQ(start.windowed, 1) << lines;
  // Full screen covers the screen, and the choice is stored.
  EXPECT_EQ(full.x, 0) << lines;
  EXPECT_EQ(full.y, 0) << lines;
  EXPECT_EQ(full.w, 1024) << lines;
  EXPECT_EQ(full.h, 768) << lines;
  EXPECT_EQ(full.windowed, 0) << lines;
  // Back in a window where it started.
  EXPECT_EQ(back.x, start.x) << lines;
  EXPECT_EQ(back.y, start.y) << lines;
  EXPECT_EQ(back.w, 800) << lines;
  EXPECT_EQ(back.h, 600) << lines;
  EXPECT_EQ(back.windowed, 1) << lines;
  // With the menu: its column of buttons looks as it did before (the loading picture is far darker there).
  double menu = -1, menuBack = -2;
  if (const size_t at = lines.find("menu "); at != std::string::npos) std::sscanf(lines.c_str() + at, "menu %lf", &menu);
  if (const size_t at = lines.find("menu-back "); at != std::string::npos)
    std::sscanf(lines.c_str() + at, "menu-back %lf", &menuBack);
  EXPECT_GT(menu, 0.1) << lines;
  EXPECT_NEAR(menuBack, menu, 0.03) << lines;
  EXPECT_NE(lines.find("alive"), std::string::npos) << lines;
}
