#!/usr/bin/env bash
# window-fps.sh [LEVEL] [BIN] : frames per second of the game in a 1280x720 window under Xvfb with
# Mesa's software renderer, driving LEVEL (default 14, the busiest course) with the autopilot. Two
# runs of 300 and 1200 frames on a fixed step; their difference leaves start-up out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
level=${1:-14}
bin=${2:-$root/build/app/stunt-game}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  rm -rf "$work/data" && mkdir -p "$work/data"
  # The level to play, as the menu would have stored it.
  sqlite3 "$work/data/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;
    INSERT INTO prefs VALUES('LevelSelected','int',$level);"
  local start end
  start=$(date +%s.%N)
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --offline --seed 7 \
    --fixed-dt 0.02 --scene MySceneMobile --log - --set autopilot=1 --frames "$1" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
short=$(run 300)
long=$(run 1200)
python3 -c "d = $long - $short; print(f'level $level: {d * 1000 / 900:.1f} ms a frame, {900 / d:.0f} fps')"
