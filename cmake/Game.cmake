# The game proper: one static library per folder, in this order, each linking only the one before
# it (and through it everything lower). engine, platform and the cipher are below all of them;
# assets/scenes puts the folders together into the authored scenes. `stunt_game` links them all
# for app/, the benchmarks and the tests. docs/engine.md, "Game folders and their order".
find_package(pugixml REQUIRED)
find_package(EXPAT REQUIRED)  # the well-formedness check of the configuration documents

set(GAME_LAYERS sdk ads promo startup menus gameplay assets/scenes)
set(GAME_BASE_LIBS engine stunt_platform stunt_sdk_cipher pugixml::pugixml EXPAT::EXPAT)
set(GAME_CIPHER_SOURCES
  ${PROJECT_SOURCE_DIR}/sdk/base64.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256_aesni.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256_vaes.cpp
  ${PROJECT_SOURCE_DIR}/sdk/string_cipher.cpp)

# stunt_sdk, stunt_ads, ..., stunt_scenes for assets/scenes.
function(game_layer_target out dir)
  get_filename_component(leaf ${dir} NAME)
  set(${out} stunt_${leaf} PARENT_SCOPE)
endfunction()

set(GAME_LAYER_TARGETS "")
set(lower_libs ${GAME_BASE_LIBS})
foreach(dir IN LISTS GAME_LAYERS)
  # Recursive, for folders with sub-folders; tests and fuzz targets are built on their own.
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER layer_sources EXCLUDE REGEX "/${dir}/(.*/)?(tests|fuzz)/")
  list(REMOVE_ITEM layer_sources ${GAME_CIPHER_SOURCES})
  game_layer_target(layer ${dir})
  stunt_library(${layer} SOURCES ${layer_sources} LIBS ${lower_libs})
  list(PREPEND GAME_LAYER_TARGETS ${layer})  # highest first, the order a linker wants
  set(lower_libs ${layer})
endforeach()

add_library(stunt_game INTERFACE)
target_link_libraries(stunt_game INTERFACE ${GAME_LAYER_TARGETS})

include(cmake/GameLayerChecks.cmake)

foreach(dir IN LISTS GAME_LAYERS)
  if(dir MATCHES "/")
    continue()  # assets/scenes is tested through the folders' fixtures
  endif()
  file(GLOB_RECURSE dir_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_test.cpp)
  list(FILTER dir_tests INCLUDE REGEX "/tests/[^/]*_test\\.cpp$")  # also a sub-folder's tests/
  list(FILTER dir_tests EXCLUDE REGEX "/sdk/tests/cipher_[^/]*_test\\.cpp$")
  if(dir_tests)
    stunt_test(${dir}_tests SOURCES ${dir_tests} LIBS stunt_game stunt_test_support)
  endif()
endforeach()
