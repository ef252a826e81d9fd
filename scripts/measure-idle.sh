#!/usr/bin/env bash
# Measures how much of one core the game uses while nobody sees it move, under a private Xvfb display:
#   paused     a paused game (a still picture)                                   (default)
#   minimised  the game in its window, minimised by the desktop (openbox) in the main menu
#   menu       the main menu left alone, the pointer outside the window
# Usage: bash scripts/measure-idle.sh [GAME_DIR] [paused|minimised|menu] [WxH]   (GAME_DIR default: build/game, made
# by scripts/play.sh; WxH: the window's client size, default 800x600, on a 2048 x 1536 display)
set -euo pipefail
game_dir=$(realpath "${1:-build/game}")
mode=${2:-paused}
size=${3:-800x600}
case "$mode" in paused | minimised | menu) ;; *) echo "unknown mode $mode (paused, minimised or menu)" >&2; exit 2 ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A working folder of its own: the generated files linked in, fresh saved files (the game starts in a window).
mkdir "$work/data"
for f in "$game_dir"/data/*; do
  case "$(basename "$f")" in settings.dat | records.dat | boss.dat) ;; *) ln -s "$f" "$work/data/" ;; esac
done
ln -s "$game_dir/sound" "$work/sound"
ln -s "$game_dir/wdata" "$work/wdata"
cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
if [ "$3" = minimised ]; then
  openbox >/dev/null 2>&1 &
  wm=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
fi
SDL_AUDIODRIVER=dummy "$2/quorvane" --root "$1" --window "$4" 2>game.err &
pid=$!
until xdotool search --name '^Quorvane$' >/dev/null; do sleep 0.1; done
window=$(xdotool search --name '^Quorvane$' | head -1)
sleep 6                                            # the opening fades
if [ "$3" = minimised ]; then
  xdotool windowminimize --sync "$window"
  what="minimised game (main menu)"
elif [ "$3" = menu ]; then
  xdotool mousemove 2040 1530                      # a corner of the display, outside the window
  what="main menu at $4"
else
  xdotool mousemove 1024 768                       # the middle of the window
  xdotool windowfocus "$window"
  xdotool key Return                               # new game
  sleep 3
  xdotool key p                                    # pause: a still picture
  what="paused game"
fi
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks); sleep 10; after=$(ticks)
hz=$(getconf CLK_TCK)
echo "$what: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", t * 100 / (10 * hz) }')% of one core over 10 s"
kill -TERM "$pid"
wait "$pid"
if [ "$3" = minimised ]; then kill "$wm"; wait "$wm" 2>/dev/null || true; fi
INNER
xvfb-run -a -s "-screen 0 2048x1536x24" bash "$work/run.sh" "$work" "$game_dir" "$mode" "$size"
