#!/usr/bin/env bash
# Measures how much of one core the game uses while it shows a still picture (a paused game) under a private
# Xvfb display. Usage: bash scripts/measure-idle.sh [GAME_DIR]   (default: build/game, made by scripts/play.sh)
set -euo pipefail
game_dir=$(realpath "${1:-build/game}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A working folder of its own: the generated files linked in, fresh saved files.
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
SDL_AUDIODRIVER=dummy "$2/quorvane" --root "$1" 2>game.err &
pid=$!
until xdotool search --name '^Quorvane$' >/dev/null; do sleep 0.1; done
sleep 6                                            # the opening fades
xdotool mousemove 512 384
xdotool windowfocus "$(xdotool search --name '^Quorvane$' | head -1)"
xdotool key Return                                 # new game
sleep 3
xdotool key p                                      # pause: a still picture
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks); sleep 10; after=$(ticks)
hz=$(getconf CLK_TCK)
echo "paused game: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", t * 100 / (10 * hz) }')% of one core over 10 s"
kill -TERM "$pid"
wait "$pid"
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" "$work" "$game_dir"
