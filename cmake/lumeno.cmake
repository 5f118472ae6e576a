# One static library per source folder, one GoogleTest executable per library.
#
#   lumeno_library(<name> [EXCLUDE <sources...>] [FOLDERS <subfolders...>] DEPS <libs...>)
#     builds every .cpp of the current folder, less those excluded (a library
#     of their own in the same folder), and of the subfolders listed (one
#     library whose sources are grouped by concern) into the static library
#     <name>; a subfolder holding sources must be listed. Headers are included
#     by their path under src/ ("platform/rtl/streams.h", "display/live/mediator.h").
#
#   lumeno_tests(<name> [TIMEOUT <seconds>] [WHOLE] [SHARDS <count>]
#                [FOLDERS <subfolders...>] [LABELS <label>] DEPS <libs...>)
#     builds every .cpp of the current folder and of the subfolders listed
#     (the tests of a library whose sources stand in folders, each in the
#     folder that mirrors its source's; a subfolder holding sources must be
#     listed) into <name>_tests, linked with
#     the tests' main (tests/locale_main.cpp: GoogleTest's, in the
#     environment's locale), and registers each test case with CTest, in a
#     process of its own, with the label "case" ("<label>-case" with LABELS <label>,
#     which ctest -L <label> selects). A case that runs longer than TIMEOUT
#     (30 s unless given; twice that in the sanitizer build, whose code runs
#     two to three times slower) fails, so a hang ends. With WHOLE the
#     executable also runs once whole, every case in one process (the CTest
#     test <name>_tests.whole, 10 minutes at most): a case that fails or
#     crashes only after others ran (state left behind, memory used after it
#     was freed) shows there, where one process a case hides it.
#     Without WHOLE the executable's cases also run in SHARDS processes (4
#     unless given), each a share of the cases in their order (GoogleTest's
#     sharding: <name>_tests.shard<i>, 10 minutes at most), registered for
#     ctest -C shards only: the later passes of ./test run every case so,
#     without a process of their own, and leave out the label "case" (a
#     process costs a tenth of a second of processor time to start, most
#     cases far less to run).

# The code of the tests, the fuzz targets' replay drivers and the benchmarks
# (not the libraries they exercise, which build as a user builds them) compiles
# at -O1 in the optimised build of ./test (RelWithDebInfo): their large
# batches of test cases took GCC two thirds of its time optimising at -O2, and
# nearly a third less at -O1, which still runs them optimised. A source whose own
# work must run fast asks for -O2 itself (COMPILE_OPTIONS, after this).
# ./bench.sh builds the benchmarks in Release, untouched by this.
set(LUMENO_HARNESS_OPTIMIZATION $<$<CONFIG:RelWithDebInfo>:-O1>)

#   lumeno_include_order(<name> ROOT <dir> FOLDERS <folders...>)
#     the test IncludeOrder.<name>: no .h or .cpp of a folder under ROOT
#     includes a header of a folder listed after its own (folders lowest
#     first, headers included by their path under ROOT; include-order.cmake).
function(lumeno_include_order name)
  cmake_parse_arguments(ARG "" "ROOT" "FOLDERS" ${ARGN})
  string(REPLACE ";" "|" folders "${ARG_FOLDERS}")
  add_test(NAME IncludeOrder.${name}
           COMMAND ${CMAKE_COMMAND} -DROOT=${ARG_ROOT} "-DFOLDERS=${folders}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/include-order.cmake)
  set_tests_properties(IncludeOrder.${name} PROPERTIES TIMEOUT 30)
endfunction()

# The .cpp files of the current folder and of the subfolders given, into
# <out>; a source in a subfolder not given stops the configure.
function(lumeno_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARGN})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(ARGN)
    # A subfolder left out of the list would pass unseen.
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(source ${all_sources})
      if(NOT source IN_LIST sources)
        message(FATAL_ERROR "${source} lies in no folder of ${CMAKE_CURRENT_LIST_FILE}")
      endif()
    endforeach()
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(lumeno_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;FOLDERS" ${ARGN})
  lumeno_folder_sources(sources ${ARG_FOLDERS})
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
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
  cmake_parse_arguments(ARG "WHOLE" "TIMEOUT;SHARDS;LABELS" "DEPS;FOLDERS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 30)
  endif()
  if(LUMENO_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 2")
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  set(case_label case)
  if(ARG_LABELS)
    set(case_label ${ARG_LABELS}-case)
  endif()
  lumeno_folder_sources(sources ${ARG_FOLDERS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest lumeno_test_main)
  target_compile_options(${name}_tests PRIVATE ${LUMENO_HARNESS_OPTIMIZATION})
  # Batched, GoogleTest's header is read once per batch: a precompiled header
  # then costs more than it saves. One source at a time, it is half of clang's
  # time on a test source and a third of GCC's, so it is compiled once per
  # executable (GCC's, near 90 MB, costs what three sources save: from four on).
  list(LENGTH sources count)
  if(LUMENO_UNITY_BUILD)
    set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${LUMENO_UNITY_BATCH})
  elseif(count GREATER 3 OR (count GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h>)
  endif()
  gtest_discover_tests(${name}_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT}
               LABELS ${case_label}
    DISCOVERY_TIMEOUT 60)
  if(ARG_WHOLE)
    add_test(NAME ${name}_tests.whole COMMAND ${name}_tests)
    # Long: started early, so the other tests run beside it.
    set_tests_properties(${name}_tests.whole PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         TIMEOUT 600 COST 5000 LABELS "${ARG_LABELS}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}_tests.shard${index} CONFIGURATIONS shards COMMAND ${name}_tests)
    set_tests_properties(${name}_tests.shard${index} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 600 COST 1000 LABELS "${ARG_LABELS}")
  endforeach()
endfunction()

# Adds each listed subfolder that exists yet, so folders can fill one by one;
# in the sanitizer build, less those in LUMENO_UNSANITIZED_FOLDERS. The sources
# of the calling folder itself must be named in LUMENO_OWN_SOURCES.
# Every folder below this one that holds sources must be listed (or lie inside
# a listed folder) and have its CMakeLists.txt: code left out of the build
# would otherwise pass unseen.
function(lumeno_subdirs)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(source ${sources})
    get_filename_component(dir ${source} DIRECTORY)
    # Sources of this folder itself that its CMake file builds (LUMENO_OWN_SOURCES).
    if(NOT dir AND source IN_LIST LUMENO_OWN_SOURCES)
      continue()
    endif()
    set(listed FALSE)
    foreach(folder ${ARGN})
      string(FIND "${dir}/" "${folder}/" at)
      if(at EQUAL 0)
        set(listed TRUE)
      endif()
    endforeach()
    if(NOT listed)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} holds sources but is in no folder "
                          "list (LUMENO_LIBRARY_FOLDERS, or the list of ${CMAKE_CURRENT_LIST_FILE})")
    endif()
  endforeach()
  foreach(dir ${ARGN})
    if(LUMENO_SANITIZE AND dir IN_LIST LUMENO_UNSANITIZED_FOLDERS)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    elseif(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      file(GLOB_RECURSE orphans ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
           ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
      if(orphans)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} holds sources but no CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()

#   lumeno_bench(<name> DEPS <libs...>)
#     builds every .cpp of the current folder into bench_<name>, linked with
#     the harness of bench/ (its entry point prints the goals). Built with everything else so that benchmarks
#     always compile; ./bench.sh builds them in Release and runs them.
function(lumeno_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has a CMake file but no sources")
  endif()
  add_executable(bench_${name} ${sources})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} lumeno_bench_support)
  target_compile_options(bench_${name} PRIVATE ${LUMENO_HARNESS_OPTIMIZATION})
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
  # The replay driver's main, compiled once for every target.
  if(NOT TARGET lumeno_fuzz_replay_main)
    add_library(lumeno_fuzz_replay_main STATIC ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
    target_link_libraries(lumeno_fuzz_replay_main PUBLIC lumeno_fuzz_support)
    target_compile_options(lumeno_fuzz_replay_main PRIVATE ${LUMENO_HARNESS_OPTIMIZATION})
  endif()
  add_executable(fuzz_${name}_replay ${source})
  target_link_libraries(fuzz_${name}_replay PRIVATE lumeno_fuzz_replay_main lumeno_fuzz_support
                                                    ${ARG_DEPS})
  target_compile_options(fuzz_${name}_replay PRIVATE ${LUMENO_HARNESS_OPTIMIZATION})
  add_test(NAME fuzz_replay.${name}
    COMMAND fuzz_${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/cases/${name})
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 30)
  if(LUMENO_FUZZ)
    # The coverage hooks of the instrumented code, without libFuzzer's main.
    target_link_options(fuzz_${name}_replay PRIVATE -fsanitize=fuzzer-no-link)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE lumeno_fuzz_support ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_${name} fuzz_${name}_replay)
  endif()
endfunction()
