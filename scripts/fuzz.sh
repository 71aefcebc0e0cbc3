#!/usr/bin/env bash
# Builds and runs the libFuzzer targets, each for FUZZ_SECONDS (default 60).
#   scripts/fuzz.sh              all targets
#   scripts/fuzz.sh NAME...      only those
# The targets are listed once, in cmake/Fuzz.cmake: this configures a clang build of them
# (FUZZ_BUILD, default build-fuzz) with STUNT_FUZZ and runs what it lists in fuzz/targets.txt.
# Each run works on a copy of sdk/fuzz/corpus/NAME in a temporary directory, so the
# committed seeds never change. Exits non-zero when any target crashes; the
# temporary directory with the crash artifacts is then kept and named.
set -euo pipefail

CXX_FUZZ=${CXX_FUZZ:-clang++-14}
CC_FUZZ=${CC_FUZZ:-${CXX_FUZZ/clang++/clang}}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}

for compiler in "$CXX_FUZZ" "$CC_FUZZ"; do
  if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "fuzz.sh: $compiler not found; skipping fuzzing." >&2
    exit 0
  fi
done

# Only the fuzz targets are built; the rest of the project is configured and left alone.
echo "== configuring $FUZZ_BUILD"
cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_C_COMPILER="$CC_FUZZ" -DSTUNT_FUZZ=ON \
  -DSTUNT_TESTS=OFF -DSTUNT_BENCH=OFF -DSTUNT_WINDOWED=OFF -DSTUNT_WERROR=OFF -DSTUNT_SANITIZE=OFF >/dev/null
MANIFEST=$FUZZ_BUILD/fuzz/targets.txt

declare -A wanted=()
for name in "$@"; do
  if ! grep -q "^$name|" "$MANIFEST"; then echo "fuzz.sh: unknown target '$name'" >&2; exit 2; fi
  wanted[$name]=1
done
echo "== building ${*:-every target}"
if [[ $# -gt 0 ]]; then
  cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target "$@"
else
  cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzz_targets
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/stunt-fuzz.XXXXXX")
keep_work=0
cleanup() { if [[ $keep_work -eq 0 ]]; then rm -rf "$WORK"; fi; }
trap cleanup EXIT

failed=()
ran=0
while IFS='|' read -r name binary seed_dir seeds; do
  if [[ $# -gt 0 && -z ${wanted[$name]:-} ]]; then continue; fi
  ran=$((ran + 1))

  corpus="$WORK/corpus/$name"
  mkdir -p "$corpus" "$WORK/artifacts/$name"
  cp -R "$seed_dir/." "$corpus/"
  read -r -a seed_list <<<"${seeds:-}"
  for seed in ${seed_list[@]+"${seed_list[@]}"}; do cp "$seed" "$corpus/shipped_$(basename "$seed")"; done
  echo "== $name: $(find "$corpus" -type f | wc -l) seed files"

  echo "== $name: fuzzing for ${FUZZ_SECONDS}s"
  if ! "$binary" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$WORK/artifacts/$name/" "$corpus" </dev/null >"$WORK/$name.log" 2>&1; then
    failed+=("$name")
    keep_work=1
    tail -n 40 "$WORK/$name.log" >&2
  else
    grep -E '^stat::number_of_executed_units|^Done' "$WORK/$name.log" || true
  fi
done <"$MANIFEST"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz.sh: crashes in: ${failed[*]}; logs and artifacts kept in $WORK" >&2
  exit 1
fi
echo "fuzz.sh: $ran target(s) ran clean."
