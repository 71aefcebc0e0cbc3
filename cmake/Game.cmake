# The game proper: sdk/, startup/, ads/, promo/, menus/, gameplay/ form one library, since their
# classes reach each other through static fields in both directions. Tests stay per folder.
set(GAME_DIRS sdk startup ads promo menus gameplay)
set(GAME_SOURCES "")
foreach(dir IN LISTS GAME_DIRS ITEMS assets/scenes)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
# gameplay/ is grouped by area in sub-folders; its tests stay in gameplay/tests.
file(GLOB_RECURSE gameplay_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/gameplay/*/*.cpp)
list(FILTER gameplay_sources EXCLUDE REGEX "/gameplay/(.*/)?tests/")
list(APPEND GAME_SOURCES ${gameplay_sources})
list(REMOVE_ITEM GAME_SOURCES
  ${PROJECT_SOURCE_DIR}/sdk/base64.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256_aesni.cpp
  ${PROJECT_SOURCE_DIR}/sdk/rijndael256_vaes.cpp
  ${PROJECT_SOURCE_DIR}/sdk/string_cipher.cpp)
find_package(pugixml REQUIRED)
find_package(EXPAT REQUIRED)  # the well-formedness check of the configuration documents
if(GAME_SOURCES)
  stunt_library(stunt_game SOURCES ${GAME_SOURCES}
    LIBS engine stunt_platform stunt_sdk_cipher pugixml::pugixml EXPAT::EXPAT)
  foreach(dir IN LISTS GAME_DIRS)
    file(GLOB dir_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/tests/*_test.cpp)
    list(FILTER dir_tests EXCLUDE REGEX "/sdk/tests/cipher_[^/]*_test\\.cpp$")
    if(dir_tests)
      stunt_test(${dir}_tests SOURCES ${dir_tests} LIBS stunt_game stunt_test_support)
    endif()
  endforeach()
endif()
