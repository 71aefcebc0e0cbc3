#!/usr/bin/env bash
# screenshots.sh OUTDIR [WxH] : every screen of the game as PNG files, in a virtual X display with
# Mesa's software renderer (xvfb-run). Deterministic: a fixed frame step and scripted input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?OUTDIR}
size=${2:-1280x720}
bin="$root/build/app/stunt-game"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SCENE SCRIPT SHOTS... : one fresh install, started in SCENE, with SCRIPT's input; each
# shot is T:FILE. $extra holds more options for the player.
run() {
  local name=$1 scene=$2 script=$3
  shift 3
  local args=()
  for shot in "$@"; do args+=(--screenshot-at "${shot%%:*}:$out/${shot#*:}"); done
  printf '%s\n' "$script" >"$work/$name.txt"
  # STUNT_XVFB_FROM: the first display number to try, away from other sessions' displays.
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ${STUNT_XVFB_FROM:+-n "$STUNT_XVFB_FROM"} -s "-screen 0 ${size}x24" \
    "$bin" --data-dir "$work/$name-data" --offline --seed 7 --fixed-dt 0.02 --size "$size" --scene "$scene" \
    --input-script "$work/$name.txt" --log "$work/$name.log" ${extra:-} "${args[@]}" >/dev/null 2>&1 ||
    echo "run $name failed (see $work/$name.log)" >&2
}

# From the first start: consent, the privacy text (closed with Escape), the ticked consent, the
# splash, and the menu with the greeting the local configuration asks for.
run start ConsentScene "at 1 click PrivacyButton
at 2.5 key down Escape
at 2.6 key up Escape
at 3 click ConsentUntickPanel/TickButton
at 4 click ConsentTickPanel/OKButton
at 11 click WelcomeButton
at 11.5 click RateLaterButton
at 13 click ClaimButton" \
  0.8:consent.png 2:privacy.png 3.5:consent-ticked.png 4.6:splash.png 10.5:menu-welcome.png 11.2:menu-rate.png \
  12.5:menu-daily.png 14:menu-daily-claimed.png

run menu MyMainMenu "at 3.2 click-caption \"Career\"
at 5 click Levels/Level0
at 5.5 click-caption \"Continue\"
at 8 click CarPanel/NextCar
at 9.5 click CarPanel/BackButton
at 10.5 click LevelPanel/BackButton
at 12 click-caption \"Settings\"
at 15 click-caption \"Done\"
at 16.5 click-caption \"Exit\"" \
  3:menu-main.png 5.2:menu-levels.png 7.5:menu-car.png 9:menu-car-locked.png 14:menu-settings.png 18:menu-exit.png

run career MySceneMobile "at 9 key down Escape
at 9.1 key up Escape" \
  1.5:play-countdown.png 5:play-career.png 8:play-career-later.png 10:play-pause.png

extra="--set autopilot=1" run finish MySceneMobile "" 30:play-complete.png

run crash MySceneMobile "at 4 key down Up
at 4 key down D
at 12 key up D" 16:play-fail.png

run free MyMainMenu "at 3.2 click-caption \"Free Drive\"
at 5 click-caption \"Select\"
at 16 key down Escape
at 16.1 key up Escape" 9:free-start.png 13:free-drive.png 17:free-pause.png
