#!/usr/bin/env bash
# drive-memory.sh [RUNS] [AT_ONCE] [BIN] : peak resident memory of RUNS (default 20) windowed
# autopilot drives of level 14 on the real clock, 60 s each, AT_ONCE (default 10) at a time, each
# under its own `xvfb-run -a` with Mesa's software renderer. Starting several virtual displays at
# once is what sometimes leaves a game without an answering display at its start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
at_once=${2:-10}
bin=${3:-$root/build/app/stunt-game}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

drive() {
  local d=$work/run$1
  mkdir -p "$d/data"
  # The level to play, as the menu would have stored it.
  sqlite3 "$d/data/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;
    INSERT INTO prefs VALUES('LevelSelected','int',14);"
  LIBGL_ALWAYS_SOFTWARE=1 /usr/bin/time -f %M -o "$d/peak-kib" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" \
    --data-dir "$d/data" --offline --seed "$1" --scene MySceneMobile --log "$d/game.log" --set autopilot=1 \
    --seconds 60 >/dev/null 2>&1 || true
  # /usr/bin/time reports the largest process under xvfb-run: the game.
  echo "drive $1: $(($(tail -1 "$d/peak-kib") / 1024)) MiB peak"
}

for ((first = 1; first <= runs; first += at_once)); do
  for ((n = first; n < first + at_once && n <= runs; ++n)); do drive "$n" & done
  wait
done
