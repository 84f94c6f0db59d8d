# orvex_add_benchmark(<name> SOURCES <files...> LIBS <targets...>): one Google Benchmark
# executable. Figures come from scripts/bench.sh, which builds them without sanitizers.
find_package(benchmark QUIET)

function(orvex_add_benchmark name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
