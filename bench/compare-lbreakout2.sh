#!/usr/bin/env bash
# Side-by-side cost of our game and LBreakout2 (Debian's package, an unrelated open-source ball-and-bat game)
# on one private Xvfb display: CPU ticks (utime + stime of the whole process) over the same seconds in the main
# menu and in play, the largest resident memory (VmRSS) seen, and our time from start to the first picture.
# The two run one after the other, so they never compete for a core; the X server's ticks are printed beside
# each figure because a picture drawn by the game's CPU is shown by the server's.
#
#   bash bench/compare-lbreakout2.sh [--busy] [--window WxH] [GAME_DIR] [SECONDS]
#                                                   (default: build-rel/game, 20 s per phase, an 800x600 window)
#
# GAME_DIR is the folder of a Release build of the quorvane target (it holds quorvane, quorvane-harness, data/,
# sound/, wdata/). Our play is level 1 with the ball served and the keys left alone, on whichever background
# the level draws at random. --busy plays a busier game instead: a game recorded by the harness (a fixed seed
# whose level 1 scrolls its background, the ball served and fired, the bat moved to and fro), watched in the
# window as a player watches a replay: the moving background, asteroids, an enemy, fragments of broken blocks
# and the bat's missiles; its play phase is the 6 s from the serve to the end of the recorded game. --window
# runs our game in a window of that client size (the picture scaled into it), LBreakout2 as always.
# Not a test: run it by hand on a quiet machine and read `uptime` beside the figures. Needs root for apt-get
# when LBreakout2 is missing. Screenshots of every phase are kept in the folder it names at the end.
set -euo pipefail
busy=""
window_size=""
while [ $# -gt 0 ]; do
  case "$1" in
    --busy) busy=1; shift ;;
    --window) window_size=$2; shift 2 ;;
    *) break ;;
  esac
done
game_dir=$(realpath "${1:-build-rel/game}")
seconds=${2:-20}
[ -x "$game_dir/quorvane" ] || { echo "no quorvane in $game_dir (build the Release target first)" >&2; exit 2; }
[ -z "$busy" ] || [ -x "$game_dir/quorvane-harness" ] || { echo "--busy needs quorvane-harness in $game_dir" >&2; exit 2; }

lbreakout=/usr/games/lbreakout2
if [ ! -x "$lbreakout" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q lbreakout2 >/dev/null 2>&1 || { apt-get update -q >/dev/null && apt-get install -y -q lbreakout2 >/dev/null; }
fi
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "needs $tool (bash scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/compare-lbreakout2.XXXXXX)
shots="$work/shots"
mkdir -p "$shots"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # the screenshots stay for a look; everything else goes (KEEP_WORK=1 keeps the logs too)
  [ -n "${KEEP_WORK:-}" ] || find "$work" -mindepth 1 -maxdepth 1 ! -name shots -exec rm -rf {} +
}
trap cleanup EXIT

# ---- one private display -----------------------------------------------------------------------------------
display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
screen=1024x768x24
[ -n "$window_size" ] && screen=2048x1536x24            # room for a window of twice the picture's size
Xvfb ":$display" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on :$display" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy   # no sound device here; both games then mix nothing

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
peak_rss=0
# Ticks of the process and of the X server over `seconds`, with the peak resident memory sampled each second.
sample() {   # PID LABEL WINDOW -> sets phase_ticks, phase_xticks
  local pid=$1 before xbefore
  before=$(ticks "$pid"); xbefore=$(ticks "$xvfb_pid")
  for _ in $(seq "$seconds"); do
    sleep 1
    local rss; rss=$(rss_kb "$pid")
    [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
  done
  phase_ticks=$(( $(ticks "$pid") - before ))
  phase_xticks=$(( $(ticks "$xvfb_pid") - xbefore ))
  import -silent -window "$3" "$shots/$2.png" 2>/dev/null || true
}
window_of() {   # NAME -> the window id once it is mapped (up to 30 s)
  for _ in $(seq 300); do
    local id; id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# ---- LBreakout2: 640 x 480 in a window, driven by the pointer ---------------------------------------------------
mkdir -p "$work/lb-home"
# SDL 1.2 (through its SDL2 compatibility layer) asks for X11 by name; without it no video driver is tried.
HOME="$work/lb-home" SDL_VIDEODRIVER=x11 "$lbreakout" >"$work/lbreakout2.log" 2>&1 &
game_pid=$!
lb_window=$(window_of '^LBreakout2$') || { cat "$work/lbreakout2.log" >&2; exit 1; }
sleep 4                                              # its menu is up and still
xdotool mousemove --window "$lb_window" 320 475      # the pointer below the menu entries
peak_rss=0
sample "$game_pid" lbreakout2-menu "$lb_window"; lb_menu=$phase_ticks; lb_menu_x=$phase_xticks
# Menu positions read off a screenshot of its 640 x 480 window: "Local Game", then "Start Original Set".
xdotool mousemove --window "$lb_window" 181 270 click 1; sleep 1
xdotool mousemove --window "$lb_window" 181 279 click 1; sleep 3
xdotool click 1                                      # serves the ball
sample "$game_pid" lbreakout2-play "$lb_window"; lb_play=$phase_ticks; lb_play_x=$phase_xticks
lb_rss=$peak_rss
stop_game

# ---- our game: its own working folder (the generated files linked in, fresh saved files) -------------------------
root="$work/quorvane"
mkdir -p "$root/data"
for f in "$game_dir"/data/*; do
  case "$(basename "$f")" in settings.dat | records.dat | boss.dat) ;; *) ln -s "$f" "$root/data/" ;; esac
done
ln -s "$game_dir/sound" "$root/sound"
ln -s "$game_dir/wdata" "$root/wdata"
window_args=()
[ -n "$window_size" ] && window_args=(--window "$window_size")
start_ns=$(date +%s%N)
(cd "$root" && exec "$game_dir/quorvane" --root "$root" "${window_args[@]}" >"$work/quorvane.log" 2>&1) &
game_pid=$!
our_window=$(window_of '^Quorvane$') || { cat "$work/quorvane.log" >&2; exit 1; }
# The first picture: the first look at the window that shows anything but black (looked at every few ms,
# so the figure is at most one look late).
first_ms=""
for _ in $(seq 600); do
  level=$(import -silent -window "$our_window" -format '%[fx:maxima]' info: 2>/dev/null || echo 0)
  if awk -v l="$level" 'BEGIN { exit !(l > 0) }'; then first_ms=$(( ($(date +%s%N) - start_ns) / 1000000 )); break; fi
done
sleep 6                                              # the opening fades into the main menu
win_w=800; win_h=600
[ -n "$window_size" ] && { win_w=${window_size%x*}; win_h=${window_size#*x}; }
xdotool mousemove --window "$our_window" $((400 * win_w / 800)) $((590 * win_h / 600))   # the pointer on no button
peak_rss=0
sample "$game_pid" quorvane-menu "$our_window"; our_menu=$phase_ticks; our_menu_x=$phase_xticks
if [ -z "$busy" ]; then
  xdotool windowfocus "$our_window" 2>/dev/null || true
  xdotool key Return; sleep 5                        # a new game; its caption and the bat come in
  xdotool key space                                  # serves the ball
  sample "$game_pid" quorvane-play "$our_window"; our_play=$phase_ticks; our_play_x=$phase_xticks
  our_rss=$peak_rss
  stop_game
else
  menu_rss=$peak_rss
  stop_game
  # The busy game: recorded by the harness of the same build, then watched in the window.
  record="$work/record"
  mkdir -p "$record/player"
  {
    echo "291 key press 28"                          # Enter on the main menu: a new game
    for f in $(seq 521 37 2500); do echo "$f key press 57"; done                          # serve and fire
    for f in $(seq 531 180 2500); do
      echo "$f key down 203"; echo "$((f + 50)) key up 203"; echo "$((f + 90)) key down 205"; echo "$((f + 140)) key up 205"
    done
  } | sort -n -s -k1,1 >"$record/script.txt"
  (cd "$root" && "$game_dir/quorvane-harness" --root "$root" --player "$record/player" --seed 3 --frames 2500 \
     --script "$record/script.txt" --state-at "700:$record/state.json" >"$work/record.log" 2>&1) ||
    { echo "the harness did not record the busy game" >&2; cat "$work/record.log" >&2; exit 1; }
  grep -q '"background_kind": *1' "$record/state.json" ||
    echo "warning: the recorded level does not scroll its background (the game's random draw changed)" >&2
  replay="$record/player/data/replays/last.qrp"
  [ -f "$replay" ] || { echo "the harness kept no replay" >&2; exit 1; }
  (cd "$root" && exec "$game_dir/quorvane" --root "$root" "${window_args[@]}" --watch "$replay" >"$work/watch.log" 2>&1) &
  game_pid=$!
  our_window=$(window_of '^Quorvane$') || { cat "$work/watch.log" >&2; exit 1; }
  # The recorded game starts its level about 5 s in (some 0.2 s of CPU decoding its pictures; LBreakout2's
  # own start is left out above), serves the ball about 8 s in and is over about 16 s in: play is measured
  # in between.
  sleep 9
  peak_rss=$menu_rss
  full_seconds=$seconds
  seconds=$(( seconds < 6 ? seconds : 6 ))
  sample "$game_pid" quorvane-play "$our_window"; our_play=$phase_ticks; our_play_x=$phase_xticks
  our_rss=$peak_rss
  stop_game
  # Per second, so that the ratio compares the same time as LBreakout2's play.
  our_play=$(( our_play * full_seconds / seconds )); our_play_x=$(( our_play_x * full_seconds / seconds ))
  seconds=$full_seconds
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "load: $(uptime | sed 's/.*load average: //')   $seconds s per phase, $hz ticks a second, display $screen${busy:+, busy play (watched, at most 6 s, scaled to $seconds s)}${window_size:+, our window $window_size}"
printf '%-10s %12s %12s %8s   %s\n' "" "quorvane" "lbreakout2" "ratio" "X server ticks (ours / theirs)"
printf '%-10s %12s %12s %8s   %s\n' "menu CPU" "$our_menu" "$lb_menu" "$(ratio "$our_menu" "$lb_menu")" "$our_menu_x / $lb_menu_x"
printf '%-10s %12s %12s %8s   %s\n' "play CPU" "$our_play" "$lb_play" "$(ratio "$our_play" "$lb_play")" "$our_play_x / $lb_play_x"
printf '%-10s %12s %12s %8s\n' "RSS MB" "$((our_rss / 1024))" "$((lb_rss / 1024))" "$(ratio "$our_rss" "$lb_rss")"
echo "first picture: ${first_ms:-none seen} ms from start"
echo "screenshots: $shots"
