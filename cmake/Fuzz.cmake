# The fuzz targets, listed once. Each is a hand-picked set of sources rather than the game's
# libraries: a target must build with clang's fuzzer instrumentation, which clang 14 cannot give a
# file with coroutine bodies, and some swap an engine call for a stand-in.
#
# Every build with tests links each target with a replay driver and runs it over its seeds as a
# test, so a target that stops linking or crashes on a seed fails there, not in a fuzzing run.
# With STUNT_FUZZ (clang only) they are libFuzzer binaries in <build>/fuzz/, listed with their
# seeds in <build>/fuzz/targets.txt for scripts/fuzz.sh.
set(FUZZ_CORPUS ${PROJECT_SOURCE_DIR}/sdk/fuzz/corpus)
set(FUZZ_OUT ${CMAKE_BINARY_DIR}/fuzz)
set(FUZZ_MANIFEST ${FUZZ_OUT}/targets.txt)

if(STUNT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STUNT_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++-14)")
  endif()
  file(MAKE_DIRECTORY ${FUZZ_OUT})
  file(WRITE ${FUZZ_MANIFEST} "")
  add_custom_target(fuzz_targets)
endif()

# stunt_fuzz_target(NAME SOURCES... [LIBS ...] [SEEDS ...]) : sources and SEEDS (shipped files added
# to the seeds in sdk/fuzz/corpus/NAME/) are relative to the project root; LIBS are system libraries.
function(stunt_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  list(REMOVE_DUPLICATES ARG_SOURCES)
  list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  list(TRANSFORM ARG_SEEDS PREPEND ${PROJECT_SOURCE_DIR}/)
  if(NOT IS_DIRECTORY ${FUZZ_CORPUS}/${name})
    message(FATAL_ERROR "fuzz target ${name} has no seeds: ${FUZZ_CORPUS}/${name} is missing")
  endif()
  if(STUNT_FUZZ)
    set(exe ${name})
    add_executable(${exe} ${ARG_SOURCES})
    set(instrument -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_compile_options(${exe} PRIVATE -O1 -g -fno-omit-frame-pointer ${instrument})
    target_link_options(${exe} PRIVATE ${instrument})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FUZZ_OUT})
    add_dependencies(fuzz_targets ${exe})
    list(JOIN ARG_SEEDS " " seeds)
    file(APPEND ${FUZZ_MANIFEST} "${name}|${FUZZ_OUT}/${name}|${FUZZ_CORPUS}/${name}|${seeds}\n")
  elseif(STUNT_TESTS)
    set(exe ${name}_replay)
    add_executable(${exe} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    add_test(NAME ${name}.replays_its_seeds COMMAND ${exe} ${FUZZ_CORPUS}/${name} ${ARG_SEEDS})
  else()
    return()
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS})
endfunction()

set(FUZZ_IMAGE_SOURCES
  engine/image/texture.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp engine/image/row_scaler.cpp
  engine/io/log.cpp)
# The configuration reader and the store it fills, with what they call.
set(FUZZ_CONFIG_SOURCES
  sdk/document_reader.cpp sdk/document_reader_attributes.cpp sdk/document_reader_sections.cpp
  sdk/marqel_ads.cpp sdk/config_store.cpp sdk/a_game_utils.cpp sdk/utils_zeb_sdk.cpp sdk/ad_event.cpp
  sdk/native_inster_ad_order.cpp sdk/id_network.cpp sdk/ad_network.cpp
  platform/analytics/analytics_recorder.cpp platform/analytics/facebook_sdk.cpp platform/analytics/flurry.cpp
  platform/android/package_manager.cpp
  engine/io/log.cpp engine/io/files.cpp engine/io/prefs.cpp engine/io/wal_syncer.cpp engine/io/player_settings.cpp
  engine/core/application.cpp engine/net/reachability.cpp)
set(FUZZ_CONFIG_LIBS pugixml expat sqlite3 pthread)

stunt_fuzz_target(fuzz_base64 SOURCES sdk/fuzz/fuzz_base64.cpp sdk/base64.cpp)
stunt_fuzz_target(fuzz_string_cipher_decrypt
  SOURCES sdk/fuzz/fuzz_string_cipher_decrypt.cpp sdk/base64.cpp sdk/rijndael256.cpp sdk/rijndael256_aesni.cpp
          sdk/rijndael256_vaes.cpp sdk/string_cipher.cpp
  LIBS crypto)
stunt_fuzz_target(fuzz_document_reader
  SOURCES sdk/fuzz/fuzz_document_reader.cpp ${FUZZ_CONFIG_SOURCES}
  LIBS ${FUZZ_CONFIG_LIBS}
  SEEDS assets/config/UserDetails.xml assets/backend-src/account.xml assets/backend-src/global.xml)
# The GIF decoder's routine lives apart from its frame reader, which is fuzzed through decodeNow.
stunt_fuzz_target(fuzz_gif_decoder
  SOURCES platform/gifdecoder/fuzz/fuzz_gif_decoder.cpp platform/gifdecoder/gif_decoder.cpp ${FUZZ_IMAGE_SOURCES}
  LIBS gif png jpeg)
stunt_fuzz_target(fuzz_picture_decode
  SOURCES engine/image/fuzz/fuzz_picture_decode.cpp ${FUZZ_IMAGE_SOURCES}
  LIBS png jpeg)
stunt_fuzz_target(fuzz_gif_cache
  SOURCES promo/fuzz/fuzz_gif_cache.cpp promo/fuzz/fuzz_without_engine.cpp promo/my_gifs.cpp promo/my_gif_manager.cpp
          promo/gif_cache_worker.cpp promo/promo_cache_folder.cpp ${FUZZ_IMAGE_SOURCES} ${FUZZ_CONFIG_SOURCES}
  LIBS png jpeg ${FUZZ_CONFIG_LIBS})
