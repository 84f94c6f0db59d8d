# orvex_add_standalone_program(<target> SOURCES <files...> LIBS <targets...>)
# A stand-alone program (boot console, installer, diagnostics console) links none of the
# deliverable libraries: only its own sources, the component OBJECT libraries it takes
# (each component exists once in the tree and is compiled into every binary that needs
# it) and platform targets. A CTest reads the built program's dynamic dependencies (the
# ELF NEEDED entries) and fails when one of them is a deliverable library.
set(ORVEX_DELIVERABLE_LIBRARIES Groundwork ControlCore Parameters PanelKit RemoteBridge MatrixSteer)
set(ORVEX_STANDALONE_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckStandaloneProgram.cmake)

if(NOT CMAKE_READELF)
  find_program(CMAKE_READELF readelf REQUIRED)
endif()

function(orvex_add_standalone_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  add_test(NAME ${name}.LinksNoDeliverableLibrary
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DREADELF=${CMAKE_READELF}
            "-DFORBIDDEN=${ORVEX_DELIVERABLE_LIBRARIES}" -P ${ORVEX_STANDALONE_CHECK})
  set_tests_properties(${name}.LinksNoDeliverableLibrary PROPERTIES LABELS unit)
endfunction()
