#!/usr/bin/env bash
# soak.sh [BUILD] [ROUNDS] : one long session in one process. The journey plays the career's levels
# 1 to 15 with a pause in the last, a rewarded video wherever one is offered and every ad moment, then home and
# "No" at the exit question, ROUNDS times (default 12, about six simulated hours). Every 2 s of real
# time it samples the process's resident memory, open files and the data folder's log size; it
# prints the samples of each tenth of the run, the extremes, and the journey's verdict.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-12}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

"$build/app/stunt-journey" --data-dir "$work/data" --report "$work/report.txt" --max-seconds $((rounds * 2400)) \
  --plan "levels=14,pauses=1,end=home,exit=no,video=1,rounds=$rounds" >/dev/null 2>"$work/err.txt" &
pid=$!
: >"$work/samples.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l || true)
  logs=$(cat "$work/data"/player.log* 2>/dev/null | wc -c || true)
  [ -n "$rss" ] && echo "$SECONDS $rss $fds $logs" >>"$work/samples.txt"
  sleep 2
done
status=0
wait "$pid" || status=$?

echo "real s   resident MiB   open files   log KiB"
n=$(wc -l <"$work/samples.txt")
awk -v n="$n" 'NR == 1 || NR == n || NR % int(n / 10 + 1) == 0 {
  printf "%6d   %12.1f   %10d   %7.0f\n", $1, $2 / 1024, $3, $4 / 1024 }' "$work/samples.txt"
awk 'NR == 1 { lo = hi = $2; flo = fhi = $3 } { if ($2 < lo) lo = $2; if ($2 > hi) hi = $2; if ($3 < flo) flo = $3; if ($3 > fhi) fhi = $3 }
  END { printf "resident %.1f to %.1f MiB, open files %d to %d over %d samples\n", lo / 1024, hi / 1024, flo, fhi, NR }' "$work/samples.txt"
grep -m1 '^completed' "$work/report.txt" || true
grep '^step' "$work/report.txt" | tail -1
grep -c '^violation' "$work/report.txt" | sed 's/^/violations: /' || true
exit "$status"
