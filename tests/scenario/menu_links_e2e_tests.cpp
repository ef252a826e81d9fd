// End to end: the real game in a real window on a private X display with a window manager, and a stand-in
// desktop opener first on PATH that writes down what it is given. The main menu's three link items hand the
// opener the address their link file holds: the game's own pages beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_script.h"
#include "menu_harness.h"

namespace {
// After the prelude: one line per observation; the opener's calls go to $ROOT/opened.txt.
constexpr const char* kScript = R"SH(
mkdir -p "$ROOT/bin"
printf '#!/bin/sh\nprintf "%%s|" "$@" >> "%s/opened.txt"\necho >> "%s/opened.txt"\n' "$ROOT" "$ROOT" > "$ROOT/bin/xdg-open"
chmod +x "$ROOT/bin/xdg-open"
start_game PATH="$ROOT/bin:$PATH"
W=""
for i in $(seq 1 100); do W=$(xdotool search --name '^Quorvane$' 2>/dev/null | head -1); [ -n "$W" ] && break; sleep 0.2; done
[ -n "$W" ] || { echo "no-window" >&3; exit 0; }
echo "window" >&3
calls() { [ -f "$ROOT/opened.txt" ] && wc -l < "$ROOT/opened.txt" || echo 0; }
bring_back() { xdotool windowactivate --sync "$W" >/dev/null 2>&1; xdotool windowmap "$W" >/dev/null 2>&1; sleep 0.5; }
# Opens the item under picture point ($1, $2) with the pointer and waits until the opener has been called $3
# times. Moving onto an item selects it and a click acts only on the selected item, so a click that comes
# before its move was read (the menu still fading in, a frame slowed by a loaded machine) does nothing and is
# simply tried again; it can never start another item. The point moves by a pixel each try so that the pointer
# really moves.
open_item() {
  for i in $(seq 1 20); do
    bring_back
    xdotool mousemove --window "$W" $(( $1 + i % 2 )) "$2" >/dev/null 2>&1
    sleep 0.3
    xdotool click 1 >/dev/null 2>&1
    for j in $(seq 1 25); do [ "$(calls)" -ge "$3" ] && return; sleep 0.2; done
  done
}
# Item 5 ("other games") below the overlap with item 6, then the two small items at the top: 7 ("tell a
# friend") and 8 ("news").
open_item 160 435 1
echo "first $(calls)" >&3
open_item 90 224 2
echo "second $(calls)" >&3
open_item 216 224 3
echo "third $(calls)" >&3
kill -0 $GPID 2>/dev/null && echo "alive" >&3
)SH";
}  // namespace

TEST(MenuLinksEndToEnd, TheThreeLinkItemsOpenTheGamesOwnPages) {
  if (const char* missing = desktop_script::Missing({})) GTEST_SKIP() << missing << " is not installed";
  menu_harness::PrivateRoot root;
  for (const char* link : {"moregames.url", "tellafriend.url", "subscribe.url"})
    std::filesystem::create_symlink(std::filesystem::path(QUORVANE_GAME_DIR) / link, root.Path() / link);
  const auto [status, lines] = desktop_script::Run(root.Path(), kScript, 120);
  ASSERT_EQ(status, 0) << lines;
  ASSERT_NE(lines.find("window\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("third 3"), std::string::npos) << lines;
  EXPECT_NE(lines.find("alive"), std::string::npos) << lines;
  const std::string page = "file://" + root.Path().string() + "/wdata/";
  EXPECT_EQ(testrun::ReadText(root.Path() / "opened.txt"),
            page + "about.html|\n" + page + "friend.html|\n" + page + "news.html|\n")
      << lines << testrun::ReadText(root.Path() / "game.log");
}
