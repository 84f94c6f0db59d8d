# orvex_present_subdirs(<out-var> <dirs...>): the folders of the list, below the current source
# folder, that hold a CMakeLists.txt. A subsystem folder not yet built is simply not listed.
function(orvex_present_subdirs out)
  set(present)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      list(APPEND present ${dir})
    endif()
  endforeach()
  set(${out} ${present} PARENT_SCOPE)
endfunction()

# orvex_add_present_subdirs(<dirs...>): adds each of those folders.
function(orvex_add_present_subdirs)
  orvex_present_subdirs(present ${ARGN})
  foreach(dir ${present})
    add_subdirectory(${dir})
  endforeach()
endfunction()
