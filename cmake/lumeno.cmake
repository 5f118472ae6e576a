# One static library per source folder, one GoogleTest executable per library.
#
#   lumeno_library(<name> DEPS <libs...>)
#     builds every .cpp of the current folder into the static library <name>;
#     headers are included by their path under src/ ("platform/rtl/streams.h").
#
#   lumeno_tests(<name> DEPS <libs...>)
#     builds every .cpp of the current folder into <name>_tests, linked with
#     GoogleTest's main, and registers each test case with CTest.

function(lumeno_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder that holds no sources yet still gives its target, so that the
    # libraries above it link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(lumeno_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Adds each listed subfolder that exists yet, so folders can fill one by one.
function(lumeno_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

#   lumeno_bench(<name> DEPS <libs...>)
#     builds every .cpp of the current folder into bench_<name>, linked with
#     Google Benchmark's main. Built with everything else so that benchmarks
#     always compile; ./bench.sh builds them in Release and runs them.
function(lumeno_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has a CMake file but no sources")
  endif()
  add_executable(bench_${name} ${sources})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

#   lumeno_fuzz(<name> DEPS <libs...>)
#     the fuzz target <name>.cpp of the current folder (LLVMFuzzerTestOneInput
#     and FuzzSeeds, see fuzz/fuzz_target.h). Always builds fuzz_<name>_replay,
#     the plain driver that replays the target's seeds and its saved cases in
#     cases/<name>/, registered with CTest as fuzz_replay.<name>. With
#     LUMENO_FUZZ it also builds fuzz_<name>, the libFuzzer executable.
function(lumeno_fuzz name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  add_executable(fuzz_${name}_replay ${source} ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_${name}_replay PRIVATE lumeno_fuzz_support ${ARG_DEPS})
  add_test(NAME fuzz_replay.${name}
    COMMAND fuzz_${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/cases/${name})
  if(LUMENO_FUZZ)
    # The coverage hooks of the instrumented code, without libFuzzer's main.
    target_link_options(fuzz_${name}_replay PRIVATE -fsanitize=fuzzer-no-link)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE lumeno_fuzz_support ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_${name} fuzz_${name}_replay)
  endif()
endfunction()
