#!/usr/bin/env bash
# Builds everything with address and undefined-behaviour sanitizers and runs every test
# (the end-to-end tests open real windows on a private Xvfb display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A sanitized debug build of everything (the game twice: once for the tests, once for the fuzz targets) fills more
# than ccache's default 5 GB, which would throw out the objects a later clone could have taken from it.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-16G}"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON
cmake --build build-test -j"$(nproc)"
cd build-test
# The tests that take longest start first (their last measured seconds), so that none of them is left to run alone
# at the end; ctest keeps this file up to date after each run.
mkdir -p Testing/Temporary
[ -f Testing/Temporary/CTestCostData.txt ] || cp ../tests/test-durations.txt Testing/Temporary/CTestCostData.txt
# Leak checks stay on for the game; only system libraries are excused.
export LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
# Twice as many tests as cores: the end-to-end tests spend much of their time waiting on real time.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$(( $(nproc) * 2 ))"
