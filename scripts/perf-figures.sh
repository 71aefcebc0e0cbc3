#!/usr/bin/env bash
# perf-figures.sh [BUILD] [OUT] : every figure of docs/performance.md measured again in one run, one
# section after the other, so that each figure sits beside its peers of the same machine state. Each
# section's command is the one its heading names; the raw output goes to OUT/<section>.txt (default
# OUT: a new folder under /tmp) and the load average before each section to OUT/load.txt. Run it on
# a machine doing nothing else; it takes about 25 minutes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$(mktemp -d /tmp/perf-figures.XXXXXX)}
mkdir -p "$out"
xvfb() { xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }
aggregates=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true)

# section NAME COMMAND... : runs one section, its output and exit status kept under NAME.
section() {
  local name=$1; shift
  printf '%-16s %s  %s\n' "$name" "$(date -u +%H:%M:%S)" "$(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/load.txt"
  echo "== $name: $*" >&2
  (cd "$root" && "$@") >"$out/$name.txt" 2>&1
  echo "exit $?" >>"$out/$name.txt"
}

section core "$build/bench/core_bench"
section prefs env PREFS_BENCH_DIR="$build" "$build/bench/prefs_bench"
section prefs-kill "$root/scripts/prefs-kill-test.sh" "$build" 100
section cipher "$build/bench/cipher_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
section render xvfb "$build/bench/render_bench"
section physics "$build/bench/physics_bench"
section vehicle "$build/bench/vehicle_bench"
section gif "$build/bench/gif_bench" --benchmark_filter='DecodeTypical|GifDecoders' "${aggregates[@]}"
section document "$build/bench/document_reader_bench" "${aggregates[@]}"
backend() { section "backend-$1" python3 "$root/scripts/backend-slow-clients.py" "$build" --seconds 10 "${@:2}"; }
backend idle300-held --slow 0 --idle 300 --hold
backend idle500-held --slow 0 --idle 500 --hold
backend idle60-every4 --slow 0 --idle 60 --idle-every 4
backend idle500 --slow 0 --idle 500
backend slow40 --slow 40
section gameplay "$build/bench/gameplay_bench" --benchmark_filter=Busiest
section idle-cpu "$root/scripts/idle-cpu.sh" "$build/app/stunt-game"
section drive-memory "$root/scripts/drive-memory.sh" 20 10 "$build/app/stunt-game"
section gif-pipeline "$build/bench/gif_bench" --benchmark_filter='Pipeline|ImageMagick|Encode'
section pictures "$build/bench/picture_bench"
section gifs-memory "$build/bench/gif_bench" --benchmark_filter=TenGifs
section window xvfb "$build/bench/gameplay_window_bench"
section window-fps "$root/scripts/window-fps.sh" 14 "$build/app/stunt-game"
section keyboard "$build/gameplay_tests" --gtest_filter='*KeyboardCourseTest*'
section soak "$root/scripts/soak.sh" "$build" 12
section fleet "$build/app/stunt-fleet" run --out "$out/fleet" --sessions 1000 --workers "$(nproc)" \
  --keep-timelines failed --fill-model app/fleet/models/fill-model.json --player-model app/fleet/models/player-model.json
echo "$out"
