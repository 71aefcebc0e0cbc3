#!/usr/bin/env bash
# Installs what is needed, builds, and plays: in a window when there is a display, otherwise a
# headless demo run that prints what the game does. Extra arguments go to stunt-game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release
bin="$root/build/app"
data="${STUNT_DATA_DIR:-$root/build/play-data}"

backend_pid=""
if [ -x "$bin/stunt-backend" ]; then
  "$bin/stunt-backend" --root "$root/build/assets/backend" >"$root/build/backend.log" 2>&1 &
  backend_pid=$!
  trap '[ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null || true' EXIT
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/stunt-game" --data-dir "$data" "$@"
else
  echo "No display: running the headless demo (60 s of simulated play)."
  "$bin/stunt-game" --headless --fixed-dt 0.0166667 --seconds 60 --data-dir "$data" \
    --input-script "$root/assets/demo/demo-input.txt" --dump-state "$root/build/demo-state.json" "$@"
  echo "Final state: $root/build/demo-state.json"
fi
