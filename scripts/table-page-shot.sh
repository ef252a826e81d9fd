#!/usr/bin/env bash
# Takes a screenshot of the score server's table page as a browser shows it (headless Chromium), with a few
# Russian names stored, so that its look can be checked by eye.
#   bash scripts/table-page-shot.sh [GAME_DIR (default build/game)] [OUT.png (default table-page.png)]
# Needs Debian's chromium and sqlite3 packages.
set -euo pipefail
game=${1:-build/game}
out=$(realpath -m "${2:-table-page.png}")
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

"$game/quorvane-scores" --listen 127.0.0.1:0 --db "$work/scores.sqlite" >"$work/out" 2>"$work/log" &
server=$!
for _ in $(seq 50); do grep -q listening "$work/out" && break; sleep 0.1; done
port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/out")

# Names in the game's font code: capitals at CP866, lower case as the name entry types them (capital + 32).
now=$(date +%s)
sqlite3 "$work/scores.sqlite" <<SQL
INSERT INTO scores (name, score, add_text, created) VALUES
  (X'8FA5B2BF', 48250, X'8CAEB1AAA2A0', $now - 3600),            -- Петя, Москва
  (X'80ABA5AAB1A0ADA4B0', 41800, X'8AA8A5A2', $now - 86400*2),    -- Александр, Киев
  (X'8CA0B0A8BF', 37125, X'', $now - 86400*10),                    -- Мария
  (X'9EABA8BF', 29990, X'8CA8ADB1AA', $now - 600),                 -- Юлия, Минск
  (X'82A0B1BFAD', 25000, X'8AA0A7A0ADBC', $now - 86400*30),        -- Васян, Казань
  (X'3C623E', 12000, X'263C3E', $now - 60),                        -- <b>, &<> (escaped on the page)
  (X'', 9000, X'', $now - 86400);
UPDATE scores SET replay = 2, verified = 1 WHERE score IN (48250, 29990);   -- replays that played back to them
SQL
chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
  --disable-sync --no-first-run --user-data-dir="$work/profile" --hide-scrollbars --window-size=1100,900 \
  --screenshot="$out" "http://127.0.0.1:$port/cgi/version.pl?prg=Quorvane&show&type=0" 2>/dev/null
echo "$out"
