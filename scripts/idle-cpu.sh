#!/usr/bin/env bash
# idle-cpu.sh [BIN] [SECONDS] [SCREENS] : the CPU share (cores) the game takes on each screen left alone, in a
# 1280x720 window under Xvfb with Mesa's software renderer, on the real clock. Each screen is one
# fresh install reached with scripted clicks; after it has settled (8 s, or as long as the screen
# takes to come), the game's user + system time over SECONDS (default 10; the splash, which hands
# over to the menu after a few seconds, 3) is read from /proc/PID/stat. The X server's own share
# is shown beside. SCREENS (names as printed, space-separated) measures only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/app/stunt-game}
span=${2:-10}
only=${3:-}
settle=8
work=$(mktemp -d)
display=:$((50 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
tck=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME SCENE SCRIPT [SETTLE [SPAN [OPTIONS...]]] : prints "NAME game-cores xvfb-cores"
measure() {
  local name=$1 scene=$2 script=$3 wait=${4:-$settle} over=${5:-$span}
  [ -n "$only" ] && [[ " $only " != *" $name "* ]] && return
  shift $(($# < 5 ? $# : 5))
  printf '%s\n' "$script" >"$work/$name.txt"
  local args=(--data-dir "$work/$name-data" --offline --seed 7 --size 1280x720 --log "$work/$name.log"
    --input-script "$work/$name.txt" --seconds $((wait + over + 5)) "$@")
  [ -n "$scene" ] && args+=(--scene "$scene")
  DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 "$bin" "${args[@]}" >/dev/null 2>&1 &
  local pid=$!
  sleep "$wait"
  local g0 x0 g1 x1
  g0=$(ticks $pid) x0=$(ticks $xvfb)
  sleep "$over"
  g1=$(ticks $pid) x1=$(ticks $xvfb)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  python3 -c "print(f'{\"$name\":<14} {($g1 - $g0) / $tck / $over:.3f} {($x1 - $x0) / $tck / $over:.3f}')"
}

echo "screen         game  xvfb (cores)"
measure consent "" ""
measure menu-main MyMainMenu ""
measure menu-levels MyMainMenu "at 3.2 click-caption \"Career\""
measure menu-settings MyMainMenu "at 3.2 click-caption \"Settings\""
measure menu-exit MyMainMenu "at 3.2 click-caption \"Exit\""
measure menu-car MyMainMenu "at 3.2 click-caption \"Career\"
at 5 click Levels/Level0
at 5.5 click-caption \"Continue\""
measure splash SplashScene "" 1 3
measure pause MySceneMobile "at 9 key down Escape
at 9.1 key up Escape" 12
measure results MySceneMobile "" 34 "$span" --set autopilot=1
