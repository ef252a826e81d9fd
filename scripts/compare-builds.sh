#!/usr/bin/env bash
# Compares two builds of the game that should behave the same (before and after a change that moves code but
# not behaviour): the generated working folders byte by byte, then the harness's state dump (as JSON: the same
# keys in the same order with the same values, a number equal to a number however it is written) and pictures
# byte by byte for the same seed, step and script on each, over a set of runs through every screen.
#   bash scripts/compare-builds.sh GAME_DIR_A GAME_DIR_B
# GAME_DIR_*: a built working folder (build-*/game) holding quorvane-harness and the generated data.
# Prints one line per comparison and exits non-zero when anything differs.
set -uo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 GAME_DIR_A GAME_DIR_B" >&2; exit 2; }
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Two JSON files hold the same keys in the same order and the same values: 0.1 and 0.10000000000000001 are the
# same number, 1 and 1.0 too, but true is not 1. Keys only the second holds are printed, not counted.
same_json() {
  python3 - "$1" "$2" <<'PY'
import json, sys
def load(name):
    with open(name, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=list, parse_int=lambda t: ("number", int(t)),
                         parse_float=lambda t: ("number", float(t)),
                         parse_constant=lambda t: ("number", float(t)))
def without_language(state):
    return [pair for pair in state if pair[0] != "language"]
a, b = (without_language(load(name)) for name in sys.argv[1:3])
a_keys, b_keys = {key for key, _ in a}, {key for key, _ in b}
if a_keys - b_keys or a != [pair for pair in b if pair[0] in a_keys]:
    sys.exit(1)
print(" ".join(sorted(b_keys - a_keys)))
PY
}

# The generated files: every file under data/, sound/ and wdata/, the saved files aside (a run writes them).
for dir in data sound wdata; do
  if diff -r -q -x settings.dat -x records.dat -x boss.dat "$a/$dir" "$b/$dir" > "$work/diff.txt"; then
    echo "same      generated $dir/ ($(find "$a/$dir" -type f | wc -l) files)"
  else
    echo "DIFFERENT generated $dir/:"; sed 's/^/    /' "$work/diff.txt"; status=1
  fi
done

# NAME|SEED|STEP|FRAMES|SHOT FRAMES|SCRIPT (events separated by ';').
runs=(
  "menu-start|7|1|300|150 291|"
  "menu-keys|7|1|330|330|291 key press 200;294 key press 205;297 key press 208;300 mouse move 100 370;306 mouse click 0"
  "options|7|1|360|320 360|291 key press 208;294 key press 28;330 key press 200;333 key press 205;336 key press 208;339 key press 28"
  "help|7|1|340|340|291 key press 208;294 key press 208;297 key press 208;300 key press 28;330 key press 205"
  "play-keys|5|2|700|480 700|300 key press 28;340 key down 205;400 key up 205;410 key press 57;420 mouse move 100 500;500 key down 203;560 key up 203"
  "play-long|11|1|2400|1200 2400|291 key press 28;400 key press 57;600 key down 203;700 key up 203;900 key down 205;1000 key up 205"
  "pause-dialog|7|1|520|470 520|291 key press 28;420 key press 197;440 key press 197;460 key press 1;490 key press 1"
  "quit-closing|7|1|420|380 420|291 key press 1;294 key press 28"
)
for run in "${runs[@]}"; do
  IFS='|' read -r name seed step frames shots script <<< "$run"
  for side in a b; do
    dir=${!side}
    out=$work/$name-$side
    mkdir -p "$out/root"
    for sub in data sound wdata; do cp -r "$dir/$sub" "$out/root/"; done
    rm -f "$out/root/data/"{settings,records,boss}.dat
    tr ';' '\n' <<< "$script" > "$out/script.txt"
    args=(--root "$out/root" --seed "$seed" --step "$step" --frames "$frames" --script "$out/script.txt"
          --state "$out/state.json")
    for shot in $shots; do args+=(--shot "$shot:$out/shot-$shot.png"); done
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$dir/quorvane-harness" "${args[@]}" > "$out/log.txt" 2>&1 ||
      { echo "FAILED    $name on $side (see its log)"; sed 's/^/    /' "$out/log.txt" | tail -5; status=1; }
  done
  same=1
  # The state's language aside: both sides speak the harness's default, and a build from before the languages
  # names none. A section that only the newer build writes (a new part of the dump) is said, not counted as a
  # difference.
  added=$(same_json "$work/$name-a/state.json" "$work/$name-b/state.json" 2>/dev/null) || added=DIFFERENT
  if [[ $added == DIFFERENT ]]; then same=0; echo "DIFFERENT $name: state"
  elif [[ -n $added ]]; then echo "          $name: the state of B adds $added"; fi
  for shot in $shots; do
    cmp -s "$work/$name-a/shot-$shot.png" "$work/$name-b/shot-$shot.png" || { same=0; echo "DIFFERENT $name: picture $shot"; }
  done
  if ((same)); then
    echo "same      $name: state ($(wc -c < "$work/$name-a/state.json") bytes) and pictures $shots"
  else
    status=1
  fi
done
exit $status
