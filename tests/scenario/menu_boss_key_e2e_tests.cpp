// End to end: the real game in a real window on a private X display with a window manager. The boss key (F12)
// minimises the window and the game is there again when the window is restored.
#include <gtest/gtest.h>

#include <string>

#include "desktop_script.h"
#include "menu_harness.h"

namespace {
// After the prelude: one line per observation.
constexpr const char* kScript = R"SH(
start_game
W=""
for i in $(seq 1 100); do W=$(xdotool search --name '^Quorvane$' 2>/dev/null | head -1); [ -n "$W" ] && break; sleep 0.2; done
[ -n "$W" ] || { echo "no-window" >&3; exit 0; }
echo "window" >&3
state() { xprop -id "$W" WM_STATE 2>/dev/null | grep -o 'window state: [A-Za-z]*' | cut -d' ' -f3; }
visible() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | grep -qx "$W" && echo yes || echo no; }
for i in $(seq 1 50); do [ "$(visible)" = yes ] && break; sleep 0.2; done
echo "start $(state) $(visible)" >&3
# The opening fades read no keys: press F12 once a second until the game takes it.
for i in $(seq 1 40); do
  xdotool windowactivate --sync "$W" >/dev/null 2>&1
  xdotool key F12
  sleep 1
  [ "$(state)" = "Iconic" ] && break
done
echo "boss $(state) $(visible)" >&3
kill -0 $GPID 2>/dev/null && echo "alive-hidden" >&3
xdotool windowactivate --sync "$W" >/dev/null 2>&1; xdotool windowmap "$W" >/dev/null 2>&1
sleep 1
echo "restored $(state) $(visible)" >&3
# Still playing along: Esc opens the quit question, Enter answers yes; after the fade-out the closing screen's
# exit button ends the program.
xdotool key Escape; sleep 1; xdotool key Return
for i in $(seq 1 50); do
  kill -0 $GPID 2>/dev/null || break
  sleep 0.2
  xdotool mousemove --window "$W" 400 474 click 1 >/dev/null 2>&1
done
kill -0 $GPID 2>/dev/null && echo "still-running" >&3 || echo "ended" >&3
)SH";
}  // namespace

TEST(MenuBossKeyEndToEnd, F12MinimisesAndTheGameComesBack) {
  if (const char* missing = desktop_script::Missing({})) GTEST_SKIP() << missing << " is not installed";
  menu_harness::PrivateRoot root;
  const auto [status, lines] = desktop_script::Run(root.Path(), kScript, 180);
  ASSERT_EQ(status, 0) << lines;
  ASSERT_NE(lines.find("window\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("start Normal yes"), std::string::npos) << lines;
  EXPECT_NE(lines.find("boss Iconic no"), std::string::npos) << lines;
  EXPECT_NE(lines.find("alive-hidden"), std::string::npos) << lines;
  EXPECT_NE(lines.find("restored Normal yes"), std::string::npos) << lines;
  EXPECT_NE(lines.find("ended"), std::string::npos) << lines;
}
