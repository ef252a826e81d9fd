#!/bin/bash
# Pictures of the game's generated web pages as a person sees them: headless Chromium screenshots of every
# page under wdata/ of a working folder.
#   bash scripts/shoot-pages.sh [WORKING_FOLDER] [OUT_FOLDER]     (defaults: build/game, build/page-shots)
# Needs Debian's chromium (apt-get install chromium); nothing else of the game uses it.
set -euo pipefail
game=$(realpath "${1:-build/game}")
out=$(realpath -m "${2:-build/page-shots}")
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "shoot-pages: chromium is not installed (apt-get install chromium)" >&2; exit 1; }
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for page in "$game"/wdata/*.html; do
  name=$(basename "$page" .html)
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$profile" \
    --hide-scrollbars --screenshot="$out/$name.png" --window-size=1000,800 "file://$page" >/dev/null 2>&1
  echo "$out/$name.png"
done
