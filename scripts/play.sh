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
  "$bin/stunt-backend" >"$root/build/backend.log" 2>&1 &
  backend_pid=$!
  trap '[ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null || true' EXIT
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/stunt-game" --data-dir "$data" "$@"
else
  # Real time, so the configuration fetches from the local backend arrive as they would on a phone.
  echo "No display: running the headless demo (about 2 minutes: consent, splash with its fetches and native ad, main" \
    "menu and its banner, then free drive with its level-start interstitial and the autopilot over the" \
    "arena's main jump and flip ramp; full-screen ads close themselves after 2 s)."
  demo_data="$root/build/demo-data"  # a fresh install every time, so the consent screen shows
  rm -rf "$demo_data"
  "$bin/stunt-game" --headless --seconds 121 --set autopilot=1 --set ad_auto_close_seconds=2 --data-dir "$demo_data" \
    --input-script "$root/assets/demo/demo-input.txt" --dump-state "$root/build/demo-state.json" "$@"
  echo "Final state: $root/build/demo-state.json"
fi
