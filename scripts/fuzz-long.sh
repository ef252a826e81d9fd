#!/usr/bin/env bash
# Runs every fuzz target long, one after the other at the lowest priority, and prints what each did.
#   bash scripts/fuzz-long.sh [RUNS] [GAME_DIR] [TARGET...]
# RUNS: executions per target (default 1000000); GAME_DIR: a generated working folder for the seeds
# (default build-test/game, else build/game). The targets are built with clang in build-fuzz/. Each run's
# log, corpus and findings stay in build-fuzz/long/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
game=${2:-}
shift $(( $# > 2 ? 2 : $# ))
if [[ -z $game ]]; then
  for candidate in build-test/game build/game build-dev/game; do
    [[ -f $candidate/data/sprite.x ]] && { game=$candidate; break; }
  done
fi
[[ -n $game && -d $game/data ]] || { echo "no generated working folder: build the game first" >&2; exit 2; }
game=$(cd "$game" && pwd)

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S tests/fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "${launcher[@]}" > /dev/null
nice -n 19 cmake --build build-fuzz -j2 > /dev/null

# NAME|SEEDS|OPTIONS of every line of targets.cmake.
mapfile -t lines < <(sed -n 's/^quorvane_fuzz_target( *\([a-z0-9_]*\) *SEEDS *"\([^"]*\)"\( *OPTIONS *"\([^"]*\)"\)\{0,1\}.*/\1|\2|\4/p' \
  tests/fuzz/targets.cmake)
wanted=("$@")
printf '%-14s %12s %10s %s\n' target executions seconds findings
status=0
for line in "${lines[@]}"; do
  IFS='|' read -r name seeds options <<< "$line"
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  work=build-fuzz/long/$name
  rm -rf "$work"
  mkdir -p "$work"
  start=$(date +%s)
  set +e
  nice -n 19 bash tests/fuzz/run-target.sh "build-fuzz/fuzz_$name" "$seeds" "$game" "$PWD" "$work" \
    $options -runs="$runs" > "$work/log.txt" 2>&1
  result=$?
  set -e
  seconds=$(( $(date +%s) - start ))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -1)
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-14s %12s %10s %s\n' "$name" "${executions:-?}" "$seconds" "$findings (exit $result)"
  ((result == 0)) || status=1
done
exit $status
