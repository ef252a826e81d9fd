#!/usr/bin/env bash
# Builds what playing needs (the game, the asset generator and the working folder), optimised, and starts the
# game in a window. The tests and benchmarks are left to scripts/test.sh. Arguments go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target quorvane
exec build/game/quorvane "$@"
