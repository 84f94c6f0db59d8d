# orvex_add_test(<name> SOURCES <files...> LIBS <targets...> [THREADED])
# Builds one GoogleTest executable and registers its tests with CTest. THREADED tests
# carry the label "threaded" and also run in the ThreadSanitizer mode of scripts/test.sh.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(orvex_add_test name)
  cmake_parse_arguments(T "THREADED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # One label per test: a list would not survive gtest_discover_tests' argument handling.
  set(label unit)
  if(T_THREADED)
    set(label threaded)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()
