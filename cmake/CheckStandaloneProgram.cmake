# cmake -DPROGRAM=<file> -DREADELF=<readelf> -DFORBIDDEN=<libs;...> -P CheckStandaloneProgram.cmake
# Fails when the program's dynamic dependencies name one of the forbidden libraries.
execute_process(COMMAND ${READELF} -d ${PROGRAM}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE result ERROR_VARIABLE problem)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the dynamic section of ${PROGRAM}: ${problem}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
set(found)
foreach(entry ${needed})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  foreach(forbidden ${FORBIDDEN})
    if(library MATCHES "^lib${forbidden}\\.so")
      list(APPEND found ${library})
    endif()
  endforeach()
endforeach()
if(found)
  # The finding comes first and the program's path last: CMake wraps the message by length,
  # so only text ahead of the path stays on one line whatever folder the build is in.
  list(JOIN found ", " names)
  message(FATAL_ERROR "needs deliverable libraries: ${names}\n(the program ${PROGRAM})")
endif()
message(STATUS "${PROGRAM} needs no deliverable library")
