// End to end: the real game in a real window on a private X display with a window manager. The options' display
// mode goes to full screen and back; the window then comes back centred, with the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop_script.h"
#include "menu_harness.h"

namespace {
// After the prelude: one line per observation. A machine busy with other work may draw a frame a second: every
// step waits for what it needs to see, each wait with its own limit, and keys go only to a screen that has
// settled, since a key pressed during the opening fades is taken later by whatever screen is up then.
constexpr const char* kScript = R"SH(
start_game
window() { timeout 10 xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -1; }
# "X Y W H" of the visible game window, or "none".
geometry() {
  local w; w=$(window)
  [ -n "$w" ] || { echo none; return; }
  timeout 10 xdotool getwindowgeometry --shell "$w" 2>/dev/null | awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}
windowed() { od -An -tu1 -N1 data/settings.dat | tr -d ' '; }
# The mean brightness of a box of the 800 x 600 picture (x y w h in its pixels) wherever the window shows it
# and at its scale, rounded to three places; "none" without a window. `snap NAME` keeps the last screen.
mean() {
  set -- $(geometry) "$@"
  [ "$1" != none ] || { echo none; return; }
  local box
  box=$(awk -v X="$1" -v Y="$2" -v W="$3" -v x="$5" -v y="$6" -v w="$7" -v h="$8" \
    'BEGIN { s = W / 800; printf "%dx%d+%d+%d", w * s, h * s, X + x * s, Y + y * s }')
  timeout 20 import -window root "$ROOT/screen.png" 2>/dev/null
  convert "$ROOT/screen.png" -crop "$box" +repage -format "%[fx:mean]" info: 2>/dev/null | awk '{printf "%.3f", $1}'
}
snap() { cp "$ROOT/screen.png" "${SNAPS:-$ROOT}/$1.png" 2>/dev/null; }
column() { mean 0 270 300 230; }           # the main menu's buttons, left of where the panels slide in
panel() { mean 450 100 300 400; }          # where the options panel comes in
# Waits (up to $2 looks) until `$1` gives the same value twice running, above 0.05 and other than $3; prints it.
settled() {
  local last=x now
  for i in $(seq 1 "$2"); do
    now=$($1)
    if [ "$now" = "$last" ] && [ "$now" != none ] && [ "$now" != "${3:-}" ] && awk -v v="$now" 'BEGIN { exit !(v > 0.05) }'; then
      echo "$now"; return
    fi
    last="$now"; sleep 0.5
  done
  echo "unsettled"
}
key() {
  local w; w=$(window)
  [ -n "$w" ] && timeout 10 xdotool windowactivate --sync "$w" >/dev/null 2>&1
  timeout 10 xdotool key "$1"
}
# Waits until the geometry differs from $1 and has held still for a moment; prints it.
moved() {
  local last="$1" now
  for i in $(seq 1 240); do
    now=$(geometry)
    if [ "$now" != "$1" ] && [ "$now" != none ] && [ "$now" = "$last" ]; then echo "$now"; return; fi
    last="$now"; sleep 0.5
  done
  echo "$now"
}
# From the settled main menu with item 2 selected: opens the options (focus on the display mode) and, once the
# panel has come in, toggles the display mode.
toggle() {
  local before; before=$(panel)
  key Return
  echo "panel-$1 $(settled panel 60 "$before")" >&3
  snap "options-$1"
  key Return
}
for i in $(seq 1 150); do [ -n "$(window)" ] && break; sleep 0.2; done
[ -n "$(window)" ] || { echo "no-window" >&3; exit 0; }
START=$(geometry)
echo "start $START $(windowed)" >&3
FIRST=$(settled column 120)
echo "menu-first $FIRST" >&3
key Down                                   # item 2: the options
MENU=$(settled column 60 "$FIRST")
echo "menu $MENU" >&3
snap menu
toggle full
FULL=$(moved "$START")
echo "full $FULL $(windowed)" >&3
echo "menu-full $(settled column 120)" >&3   # the menu again, item 2 still selected
snap menu-full
toggle window
BACK=$(moved "$FULL")
echo "back $BACK $(windowed)" >&3
echo "menu-back $(settled column 120)" >&3
snap menu-back
kill -0 $GPID 2>/dev/null && echo "alive" >&3
)SH";

struct Geometry { int x = -1, y = -1, w = -1, h = -1, windowed = -1; };

// The words after `tag` on the report's line that starts with it; "" when there is none.
std::string After(const std::string& lines, const std::string& tag) {
  const std::string text = "\n" + lines, start = "\n" + tag + " ";
  const size_t at = text.find(start);
  return at == std::string::npos ? "" : text.substr(at + start.size(), text.find('\n', at + 1) - at - start.size());
}

Geometry Read(const std::string& lines, const std::string& tag) {
  Geometry g;
  std::sscanf(After(lines, tag).c_str(), "%d %d %d %d %d", &g.x, &g.y, &g.w, &g.h, &g.windowed);
  return g;
}
}  // namespace

TEST(OptionsEndToEnd, TheDisplayModeGoesToFullScreenAndBackToACentredWindow) {
  if (const char* missing = desktop_script::Missing({"import", "convert", "awk", "od"}))
    GTEST_SKIP() << missing << " is not installed";
  menu_harness::PrivateRoot root;
  const auto [status, lines] = desktop_script::Run(root.Path(), kScript, 600);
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
  auto value = [&](const std::string& tag) {
    double v = -1;
    std::sscanf(After(lines, tag).c_str(), "%lf", &v);
    return v;
  };
  const double menu = value("menu");
  EXPECT_GT(menu, 0.1) << lines;
  EXPECT_NEAR(value("menu-full"), menu, 0.03) << lines;
  EXPECT_NEAR(value("menu-back"), menu, 0.03) << lines;
  EXPECT_NE(lines.find("alive"), std::string::npos) << lines;
}
