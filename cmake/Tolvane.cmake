# Helpers shared by the folder CMakeLists.

# tolvane_library(<target> [DEPS <libs...>])
# One static library per source folder, made of every .cpp in that folder.
function(tolvane_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(_srcs)
    add_library(${target} STATIC ${_srcs})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tolvane_frame_code(<target>)
# The libraries whose code runs on every match frame (the match logic and
# what it calls into: animation, replay recording, tuning values) are
# compiled at -O3 in the optimised builds: more inlining and loop work, and
# no change to the float arithmetic, which -O3 evaluates as written just as
# -O2 does (no contraction, no reassociation). The sanitizer tree keeps its
# own level.
function(tolvane_frame_code target)
  if(NOT TOLVANE_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O3>)
  endif()
endfunction()

# The shared entry point of the test programs; it points them at the sample
# data and the scratch area of this build tree.
function(tolvane_test_main)
  if(TARGET tolvane_test_main)
    return()
  endif()
  add_library(tolvane_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(tolvane_test_main PUBLIC GTest::gtest)
  target_compile_definitions(tolvane_test_main PRIVATE
    TOLVANE_TEST_DATA_DIR="${TOLVANE_SAMPLE_DATA}/"
    TOLVANE_TEST_TMP_DIR="${CMAKE_BINARY_DIR}/testtmp")
endfunction()

# tolvane_tests(<prefix> LIBS <libs...>)
# Every test_*.cpp in the current folder becomes its own GoogleTest program.
# With RECURSE, test files in sub-folders are taken too (except those under
# EXCLUDE_DIRS, which have their own list); the program name then carries the
# sub-folder (prefix_sub_test_x). The test files named in SERIAL (e.g.
# test_x) run alone: they measure real time, which other tests running at
# the same moment would disturb. The test files named in ONE_AT_A_TIME run
# the whole game program (drawing with the software renderer, some playing
# sound in real time): each takes one of the tree's program slots, so only a
# few of them run at once, beside every other test; those named in
# ALONE_AMONG_PROGRAMS (real-time sound, timing-sensitive pictures) take every
# slot, so no other program test runs beside them. The test
# files named in HEAVY run the whole program or whole matches: they carry the
# label "heavy" and are left out of a tree configured with
# TOLVANE_HEAVY_TESTS off (the sanitizer tree, where they take many minutes).
# SECONDS names, for test files that take a program slot, about how long
# their longest test runs ("test_x=120"): ctest starts the longest first, so
# that no long one is left to run alone at the end.
function(tolvane_tests prefix)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;EXCLUDE_DIRS;SERIAL;ONE_AT_A_TIME;ALONE_AMONG_PROGRAMS;HEAVY;SECONDS" ${ARGN})
  tolvane_test_main()
  if(ARG_RECURSE)
    file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    foreach(_x ${ARG_EXCLUDE_DIRS})
      list(FILTER _tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_x}/")
    endforeach()
  else()
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  endif()
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    get_filename_component(_dir ${_t} DIRECTORY)
    file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_dir})
    if(_rel)
      string(REPLACE "/" "_" _rel ${_rel})
      set(_exe ${prefix}_${_rel}_${_name})
    else()
      set(_exe ${prefix}_${_name})
    endif()
    set(_labels unit)
    if(_name IN_LIST ARG_HEAVY)
      if(NOT TOLVANE_HEAVY_TESTS)
        continue()
      endif()
      # One label only: gtest_discover_tests passes the properties on as a
      # flat list, so a list value would spill into the next property.
      set(_labels heavy)
    endif()
    add_executable(${_exe} ${_t})
    target_link_libraries(${_exe} PRIVATE ${ARG_LIBS} tolvane_test_main GTest::gtest)
    # The code under test is in the optimised libraries; the test file itself
    # (mostly test macros) compiles much faster without optimisation.
    target_compile_options(${_exe} PRIVATE -O0)
    set(_serial FALSE)
    if(_name IN_LIST ARG_SERIAL)
      set(_serial TRUE)
    endif()
    # The program tests start first (ctest starts the costliest first): the
    # ones that need every slot right away, while the unit tests fill the
    # other cores, then the rest a few at a time, longest first, so no long
    # one is left to run alone at the end. A cost given here wins over the
    # times ctest keeps of earlier runs, and also orders a fresh tree's run.
    set(_seconds 0)
    foreach(_s ${ARG_SECONDS})
      if(_s MATCHES "^${_name}=([0-9]+)$")
        set(_seconds ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(_lock "")
    if(_name IN_LIST ARG_ALONE_AMONG_PROGRAMS)
      math(EXPR _cost "100000 + ${_seconds}")
      set(_lock RESOURCE_GROUPS programs:${TOLVANE_PROGRAM_SLOTS} COST ${_cost})
    elseif(_name IN_LIST ARG_ONE_AT_A_TIME)
      math(EXPR _cost "10000 + ${_seconds}")
      set(_lock RESOURCE_GROUPS programs:1 COST ${_cost})
    endif()
    gtest_discover_tests(${_exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${_labels}" RUN_SERIAL ${_serial} ${_lock})
  endforeach()
endfunction()

# tolvane_fuzzer(<name> SOURCES <files...> LIBS <libs...> [MAX_LEN <bytes>] [OPTIONS <flags...>])
# A libFuzzer target, built only with TOLVANE_FUZZ (clang). ctest runs it briefly
# (label "fuzz"), and for longer under the label "fuzz-long" that CI leaves out.
# Both runs start from the target's seed folder, which the test fixture
# "fuzz_seeds" fills at test time with the sample files of the target's kind
# taken from this build's data directory (see tests/fuzz/seed_corpus.cpp);
# new inputs go to the corpus folder of the build tree. The inputs kept under
# tests/fuzz/regressions/<name>/ (once crashes or time-outs) are run one by one
# under the label "fuzz". MAX_LEN bounds the inputs the fuzzer makes (without it
# the largest seed sets the bound); OPTIONS are further libFuzzer flags of the
# fuzzing runs.
function(tolvane_fuzzer name)
  cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LIBS;CORPUS;OPTIONS" ${ARGN})
  if(NOT TOLVANE_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${_corpus})
  set(_seed ${TOLVANE_FUZZ_SEEDS}/${name})
  # A target the seed tool has no files for still starts, from its own corpus.
  file(MAKE_DIRECTORY ${_seed})
  if(ARG_CORPUS)
    list(APPEND _seed ${ARG_CORPUS})
  endif()
  # A single input running for more than 10 s counts as a hang.
  set(_opts -timeout=10 -rss_limit_mb=2048)
  # The bound applies to the fuzzing runs only: a kept regression input is run
  # whole, whatever its length.
  set(_run_opts ${_opts})
  if(ARG_MAX_LEN)
    list(APPEND _run_opts -max_len=${ARG_MAX_LEN})
  endif()
  list(APPEND _run_opts ${ARG_OPTIONS})
  add_test(NAME fuzz_${name} COMMAND ${name} -max_total_time=5 ${_run_opts} ${_corpus} ${_seed})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS "fuzz" TIMEOUT 120 FIXTURES_REQUIRED fuzz_seeds)
  # The long run's name leaves out "fuzz" so that selecting tests by that word
  # takes the short runs only.
  string(REGEX REPLACE "^fuzz_" "" _short ${name})
  add_test(NAME longrun_${_short} COMMAND ${name} -max_total_time=600 ${_run_opts} ${_corpus} ${_seed})
  set_tests_properties(longrun_${_short} PROPERTIES LABELS "fuzz-long;slow" TIMEOUT 900 FIXTURES_REQUIRED fuzz_seeds)
  file(GLOB _regressions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name}/*)
  if(_regressions)
    add_test(NAME fuzz_${name}_regressions COMMAND ${name} ${_opts} ${_regressions})
    set_tests_properties(fuzz_${name}_regressions PROPERTIES LABELS "fuzz" TIMEOUT 120)
  endif()
endfunction()
