# The build fails when a game folder reaches one after it (see Game.cmake for the order):
#  - by a symbol: each layer's archive is linked whole into a small executable with only what is
#    below it, so anything it takes from a later folder is an undefined reference;
#  - by an include: every non-test source of engine, platform and the game folders is checked
#    before any game library builds (CheckGameLayerIncludes.cmake names file, line and rule).

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/game_layer_check_main.cpp CONTENT "int main() { return 0; }\n")
foreach(layer IN LISTS GAME_LAYER_TARGETS)
  add_executable(${layer}_link_check ${CMAKE_BINARY_DIR}/game_layer_check_main.cpp)
  # The layer's own LIBS bring in the lower layers, and only those.
  target_link_libraries(${layer}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endforeach()

set(include_order engine+platform ${GAME_LAYERS})
set(checked_sources "")
foreach(rank IN LISTS include_order)
  string(REPLACE "+" ";" folders ${rank})
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND checked_sources ${folder_sources})
  endforeach()
endforeach()
list(FILTER checked_sources EXCLUDE REGEX "/tests/")
string(JOIN "," include_order_arg ${include_order})
set(include_stamp ${CMAKE_BINARY_DIR}/game_layer_includes.stamp)
add_custom_command(OUTPUT ${include_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DORDER=${include_order_arg} -DSTAMP=${include_stamp}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckGameLayerIncludes.cmake
  DEPENDS ${checked_sources} ${CMAKE_CURRENT_LIST_DIR}/CheckGameLayerIncludes.cmake
  COMMENT "Checking that no game folder includes one after it"
  VERBATIM)
add_custom_target(game_layer_includes ALL DEPENDS ${include_stamp})
foreach(layer IN LISTS GAME_LAYER_TARGETS)
  add_dependencies(${layer} game_layer_includes)
endforeach()
