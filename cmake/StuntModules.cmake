# stunt_library(NAME SOURCES... [LIBS ...]) : a static library rooted at the project root for includes.
function(stunt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# stunt_test(NAME SOURCES... [LIBS ...]) : a GoogleTest executable; every case runs as its own ctest process.
function(stunt_test name)
  if(NOT STUNT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()

# stunt_package(NAME INTO UMBRELLA SOURCES... [LIBS ...] [TEST_LIBS ...]) : one engine or platform
# package, called from its folder. The library NAME, linked into its umbrella (`engine` or
# `stunt_platform`) so users link the umbrella only; every .cpp in the folder's tests/ forms NAME_tests,
# which links NAME and TEST_LIBS.
function(stunt_package name)
  cmake_parse_arguments(ARG "" "INTO" "SOURCES;LIBS;TEST_LIBS" ${ARGN})
  stunt_library(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  target_link_libraries(${ARG_INTO} INTERFACE ${name})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    stunt_test(${name}_tests SOURCES ${test_sources} LIBS ${name} ${ARG_TEST_LIBS})
  endif()
endfunction()
