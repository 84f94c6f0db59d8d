# cmake -DSOURCE_ROOT=<checkout> -DLAYERS=<folders;...> -P CheckIncludesPointDown.cmake
# Every include points down: a source file in one of the bottom layers' folders (outside
# their tests/, fuzz/ and benchmarks/ folders) includes only headers of those folders and
# system headers, never one of another top-level folder of the checkout (a layer or program
# above them). Fails with each offending file, line and include.
cmake_minimum_required(VERSION 3.25)
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
set(above)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SOURCE_ROOT}/${entry} AND NOT entry MATCHES "^(\\.|build)"
     AND NOT entry IN_LIST LAYERS)
    list(APPEND above ${entry})
  endif()
endforeach()

set(found)
foreach(layer ${LAYERS})
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT}
       ${SOURCE_ROOT}/${layer}/*.h ${SOURCE_ROOT}/${layer}/*.hpp ${SOURCE_ROOT}/${layer}/*.cpp
       ${SOURCE_ROOT}/${layer}/*.c)
  foreach(source ${sources})
    if(source MATCHES "/(tests|fuzz|benchmarks)/")
      continue()
    endif()
    file(STRINGS ${SOURCE_ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^/>\"]*)/.*" "\\1" folder "${line}")
      if(NOT folder STREQUAL line AND folder IN_LIST above)
        list(APPEND found "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "includes that point up out of ${LAYERS}:\n  ${listed}")
endif()
message(STATUS "${LAYERS}: every include points down")
