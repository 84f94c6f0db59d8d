# orvex_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...>)
# A fuzz target's source defines LLVMFuzzerTestOneInput and lives in a fuzz/ folder beside
# the code it drives; its seed corpus is fuzz/corpus/<name>/.
#  - Normal build: a replay driver feeds every corpus file to the target; CTest runs it
#    with the label "fuzz", so scripts/test.sh replays every corpus under the sanitizers.
#  - ORVEX_FUZZ=ON (clang): a libFuzzer binary; scripts/fuzz.sh builds and runs them.
option(ORVEX_FUZZ "Build libFuzzer binaries (clang) instead of corpus replays" OFF)

set(ORVEX_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
if(ORVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVEX_FUZZ needs clang (CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz-targets)
  # One line per target: name, binary, corpus folder (read by scripts/fuzz.sh).
  file(WRITE ${ORVEX_FUZZ_LIST} "")
endif()

function(orvex_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(ORVEX_FUZZ)
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzScratch.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz-targets ${name})
    file(APPEND ${ORVEX_FUZZ_LIST} "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${corpus}\n")
  else()
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzScratch.cpp
                           ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
    add_test(NAME ${name} COMMAND ${name} ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endfunction()
