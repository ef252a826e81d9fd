#!/usr/bin/env bash
# Runs one fuzz target over a corpus seeded from the generated working folder or the sources.
#   run-target.sh BINARY "SEED GLOBS" GAME_DIR SOURCE_DIR WORK_DIR [libFuzzer options...]
# Seed globs start with game/ (the working folder) or source/ (the project); seeds above 64 KB are left out
# (inputs stay small so that a run makes many executions). New inputs go to WORK_DIR/corpus, a finding to
# WORK_DIR/crash-*, timeout-* or oom-*; the exit status is libFuzzer's (0: nothing found).
set -euo pipefail
binary=$1 seeds=$2 game=$3 source=$4 work=$5
shift 5
mkdir -p "$work/corpus" "$work/seeds"
IFS=';' read -r -a globs <<< "$seeds"
for glob in "${globs[@]}"; do
  [[ -z $glob ]] && continue
  case $glob in
    game/*) pattern="$game/${glob#game/}" ;;
    source/*) pattern="$source/${glob#source/}" ;;
    *) echo "seed glob must start with game/ or source/: $glob" >&2; exit 2 ;;
  esac
  for file in $pattern; do
    [[ -f $file && $(stat -L -c %s "$file") -le 65536 ]] && cp -L "$file" "$work/seeds/"
  done
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export LSAN_OPTIONS="suppressions=$source/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# Targets whose input names other files of the working folder (config.ini) look them up there.
export QUORVANE_FUZZ_GAME="$game"
# -timeout: one input taking 10 s counts as a hang; -rss_limit_mb: memory growing without end is a finding.
exec "$binary" -artifact_prefix="$work/" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  "$@" "$work/corpus" "$work/seeds"
