# cmake -DCHECK=<CheckIncludesPointDown.cmake> -DFIXTURE=<tree> "-DRULES=..." -P CheckIncludesPointDownTest.cmake
# The include check on a tree with upward includes: it must fail and name exactly the
# includes below (the layers' tests/ folders and the allowed includes are not named).
cmake_minimum_required(VERSION 3.25)
set(expected
  "foundation/CorvathThread.h: #include \"DRAV/System/cDRAV.h\""
  "platform/os/Clock.h: #include \"foundation/CorvathList.h\""
  "uisupport/cDRAVuserInterface.h: #include \"DRAV/System/cDRAV.h\""
  "uisupport/cDRAVuserInterface.h: #include \"remote/ui/cPanelModel.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${FIXTURE} "-DRULES=${RULES}" -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}")
endif()
string(REGEX MATCHALL "[^ \n]+: #include [^\n]*" named "${output}")
list(SORT named)
if(NOT named STREQUAL expected)
  list(JOIN expected "\n  " expected_lines)
  message(FATAL_ERROR "expected the check to name\n  ${expected_lines}\nit said:\n${output}")
endif()
message(STATUS "the check names every upward include of the fixture")
