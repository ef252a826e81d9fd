#!/usr/bin/env bash
# Builds everything with address and undefined-behaviour sanitizers and runs every test
# (the end-to-end tests open real windows on a private Xvfb display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
cd build-test
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$(nproc)"
