#!/usr/bin/env bash
# readme-screenshots.sh : the README's pictures (consent, splash, menu, level and car panels,
# driving, a house ad, the free-drive arena), taken in a virtual X display with Mesa's software
# renderer and the demo backend, reduced to 640 x 360 in docs/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/app"
out="$root/docs/screenshots"
work=$(mktemp -d)
backend=""
trap '[ -n "$backend" ] && kill "$backend" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
if ! (exec 3<>/dev/tcp/127.0.0.1/8642) 2>/dev/null; then
  "$bin/stunt-backend" >"$work/backend.log" 2>&1 &
  backend=$!
  sleep 1
fi

# shoot NAME SCRIPT SETTINGS SHOTS... : a fresh install with SCRIPT's input; each shot is T:FILE
# (simulated seconds).
shoot() {
  local name=$1 script=$2 settings=$3
  shift 3
  local args=()
  for shot in "$@"; do args+=(--screenshot-at "${shot%%:*}:$work/${shot#*:}"); done
  printf '%s\n' "$script" >"$work/$name.txt"
  local last=${*: -1}
  local until=${last%%:*}
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ${STUNT_XVFB_FROM:+-n "$STUNT_XVFB_FROM"} -s "-screen 0 1280x720x24" "$bin/stunt-game" --data-dir "$work/$name-data" \
    --fixed-dt 0.02 --seed 7 --input-script "$work/$name.txt" $settings "${args[@]}" \
    --seconds "$(( ${until%%.*} + 1 ))" >"$work/$name.out" 2>&1 || echo "shots of $name failed" >&2
}

menu_path='at 1.5 click TickButton
at 2.5 click-caption "OK"
at 47 click-caption "Let'"'"'s ride"
at 48 click-caption "Later"
at 49 click-caption "Claim"
at 50 click DailyRewardPanel/CloseButton'

shoot tour "$menu_path
at 52 click-caption \"Career\"
at 54 click Levels/Level0
at 56 click-caption \"Continue\"" "--set ad_auto_close_seconds=2 --set autopilot=1" \
  1:consent.png 12:splash.png 51.5:menu.png 55:levels.png 57.5:cars.png

shoot drive "$menu_path
at 52 click-caption \"Career\"
at 54 click Levels/Level0
at 56 click-caption \"Continue\"
at 58 click-caption \"Select\"" "--set ad_auto_close_seconds=2 --set autopilot=1" 70:driving.png

# Nothing fills: the level start falls back to the GIF house ad.
shoot house 'at 1.5 click TickButton
at 2.5 click-caption "OK"
at 31 click-caption "Let'"'"'s ride"
at 32 click-caption "Later"
at 33 click-caption "Claim"
at 34 click DailyRewardPanel/CloseButton
at 35 click-caption "Career"
at 36 click Levels/Level0
at 37 click-caption "Continue"
at 38 click-caption "Select"' "--set ad_fill=none --set ad_auto_close_seconds=6" 43:house-ad.png

shoot arena "$menu_path
at 52 click-caption \"Free Drive\"
at 54 click-caption \"Select\"" "--set ad_auto_close_seconds=2 --set autopilot=1" 64:free-drive.png

/usr/bin/python3 - "$work" "$out" <<'PY'
import os, sys
from PIL import Image
work, out = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(work)):
    if name.endswith(".png"):
        Image.open(os.path.join(work, name)).convert("RGB").resize((640, 360), Image.LANCZOS).save(
            os.path.join(out, name), optimize=True)
        print("docs/screenshots/" + name)
PY
