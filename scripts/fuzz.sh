#!/usr/bin/env bash
# Builds and runs the libFuzzer targets, each for FUZZ_SECONDS (default 60).
#   scripts/fuzz.sh              all targets
#   scripts/fuzz.sh NAME...      only those
# Each run works on a copy of sdk/fuzz/corpus/NAME in a temporary directory, so the
# committed seeds never change. Exits non-zero when any target crashes; the
# temporary directory with the crash artifacts is then kept and named.
set -euo pipefail

# name|sources (from the repository root)|extra link flags|more seed files (the shipped documents)
# Add a target by adding a line here and a seed folder sdk/fuzz/corpus/<name>/.
# clang-14 cannot build a file with coroutine bodies under address, undefined and fuzzer-no-link
# together ("Cannot represent a difference across sections"), so the targets take no such file:
# the GIF decoder's routine lives apart from its frame reader, which is fuzzed through decodeNow.
TARGETS=(
  "fuzz_base64|sdk/fuzz/fuzz_base64.cpp sdk/base64.cpp|"
  "fuzz_string_cipher_decrypt|sdk/fuzz/fuzz_string_cipher_decrypt.cpp sdk/base64.cpp sdk/rijndael256.cpp sdk/rijndael256_aesni.cpp sdk/rijndael256_vaes.cpp sdk/string_cipher.cpp|-lcrypto"
  "fuzz_document_reader|sdk/fuzz/fuzz_document_reader.cpp sdk/document_reader.cpp sdk/document_reader_attributes.cpp sdk/document_reader_sections.cpp sdk/marqel_ads.cpp sdk/config_store.cpp sdk/a_game_utils.cpp sdk/utils_zeb_sdk.cpp sdk/ad_event.cpp sdk/native_inster_ad_order.cpp sdk/id_network.cpp sdk/ad_network.cpp platform/analytics/analytics_recorder.cpp platform/analytics/facebook_sdk.cpp platform/analytics/flurry.cpp platform/android/package_manager.cpp engine/io/log.cpp engine/io/files.cpp engine/io/prefs.cpp engine/io/wal_syncer.cpp engine/io/player_settings.cpp engine/core/application.cpp engine/net/reachability.cpp|-lpugixml -lexpat -lsqlite3 -lpthread|assets/config/UserDetails.xml assets/backend-src/account.xml assets/backend-src/global.xml"
  "fuzz_gif_decoder|platform/gifdecoder/fuzz/fuzz_gif_decoder.cpp platform/gifdecoder/gif_decoder.cpp engine/image/texture.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp engine/image/row_scaler.cpp engine/io/log.cpp|-lgif -lpng -ljpeg"
  "fuzz_picture_decode|engine/image/fuzz/fuzz_picture_decode.cpp engine/image/texture.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp engine/image/row_scaler.cpp engine/io/log.cpp|-lpng -ljpeg"
  "fuzz_gif_cache|promo/fuzz/fuzz_gif_cache.cpp promo/fuzz/fuzz_without_engine.cpp promo/my_gifs.cpp promo/my_gif_manager.cpp promo/gif_cache_worker.cpp promo/promo_cache_folder.cpp engine/image/texture.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp engine/image/row_scaler.cpp engine/io/log.cpp sdk/marqel_ads.cpp sdk/config_store.cpp sdk/a_game_utils.cpp sdk/utils_zeb_sdk.cpp sdk/ad_event.cpp sdk/native_inster_ad_order.cpp sdk/id_network.cpp sdk/ad_network.cpp sdk/document_reader.cpp sdk/document_reader_attributes.cpp sdk/document_reader_sections.cpp platform/analytics/analytics_recorder.cpp platform/analytics/facebook_sdk.cpp platform/analytics/flurry.cpp platform/android/package_manager.cpp engine/io/files.cpp engine/io/prefs.cpp engine/io/wal_syncer.cpp engine/io/player_settings.cpp engine/core/application.cpp engine/net/reachability.cpp|-lpng -ljpeg -lpugixml -lexpat -lsqlite3 -lpthread"
)

CXX_FUZZ=${CXX_FUZZ:-clang++-14}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if ! command -v "$CXX_FUZZ" >/dev/null 2>&1; then
  echo "fuzz.sh: $CXX_FUZZ not found; skipping fuzzing." >&2
  exit 0
fi

declare -A wanted=()
for name in "$@"; do
  found=0
  for entry in "${TARGETS[@]}"; do [[ ${entry%%|*} == "$name" ]] && found=1; done
  if [[ $found -eq 0 ]]; then echo "fuzz.sh: unknown target '$name'" >&2; exit 2; fi
  wanted[$name]=1
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/stunt-fuzz.XXXXXX")
keep_work=0
cleanup() { if [[ $keep_work -eq 0 ]]; then rm -rf "$WORK"; fi; }
trap cleanup EXIT

failed=()
ran=0
for entry in "${TARGETS[@]}"; do
  IFS='|' read -r name sources libs seeds <<<"$entry"
  if [[ $# -gt 0 && -z ${wanted[$name]:-} ]]; then continue; fi
  ran=$((ran + 1))

  echo "== $name: building"
  read -r -a source_list <<<"$sources"
  read -r -a lib_list <<<"$libs"
  source_paths=()
  for src in "${source_list[@]}"; do source_paths+=("$ROOT/$src"); done
  "$CXX_FUZZ" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT" "${source_paths[@]}" ${lib_list[@]+"${lib_list[@]}"} -o "$WORK/$name"

  corpus="$WORK/corpus/$name"
  mkdir -p "$corpus" "$WORK/artifacts/$name"
  if [[ -d "$ROOT/sdk/fuzz/corpus/$name" ]]; then
    cp -R "$ROOT/sdk/fuzz/corpus/$name/." "$corpus/"
  else
    echo "fuzz.sh: no seeds for $name (sdk/fuzz/corpus/$name is missing)" >&2
    exit 2
  fi
  read -r -a seed_list <<<"${seeds:-}"
  for seed in ${seed_list[@]+"${seed_list[@]}"}; do cp "$ROOT/$seed" "$corpus/shipped_$(basename "$seed")"; done
  echo "== $name: $(find "$corpus" -type f | wc -l) seed files"

  echo "== $name: fuzzing for ${FUZZ_SECONDS}s"
  if ! "$WORK/$name" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$WORK/artifacts/$name/" "$corpus" >"$WORK/$name.log" 2>&1; then
    failed+=("$name")
    keep_work=1
    tail -n 40 "$WORK/$name.log" >&2
  else
    grep -E '^stat::number_of_executed_units|^Done' "$WORK/$name.log" || true
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz.sh: crashes in: ${failed[*]}; logs and artifacts kept in $WORK" >&2
  exit 1
fi
echo "fuzz.sh: $ran target(s) ran clean."
