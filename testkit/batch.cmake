# Test programs register their tests with gtest_discover_tests, as GoogleTest's module
# gives it; here it registers them in the two forms of discover_batches.cmake: one process
# per test (a developer's `ctest -R`), or in batches run by nomina_test_batch (CI and
# scripts/test), where the program starts once per batch instead of once per test. A call
# with options this form does not know goes to the module's own.
#
# NO_ENGINE marks tests that never reach the test kit's engine choice: they open SQLite
# files by path (`nomina --db FILE`, a file reader's input) or no database at all, so they
# run the same in both passes and the server pass leaves them out (label noengine). Its
# values are patterns of GoogleTest's filters on the names the program lists
# ("Suite.Test", "Suite.*", "Prefix/Suite.Test/*"; "*" for the whole program). Every test
# of the program gets the patterns in NOMINA_TEST_NO_ENGINE, and the kit fails a marked test
# that chooses the engine (testkit::server_database), so a mark cannot hide a server's test.
# A new test is marked by a pattern in its program's NO_ENGINE (its tests/CMakeLists.txt)
# when it never uses DbTest, use_demo_company, open_test_database, made_test_database or
# server_database. To find such tests, run the program with NOMINA_TEST_NO_ENGINE='*' (or
# ctest with it in the environment, for the programs without marks): those that pass never
# choose the engine; one that skips stays unmarked (it may wait for a server). A benchmark's
# short run (bench/) is marked with the others there; a program of tests that open no
# database at all carries the label nodb instead, with testkit/nodb_main.cpp.
option(NOMINA_TEST_BATCH "Run the tests in batches by default (NOMINA_TEST_BATCH=0|1 in CTest's environment decides)" OFF)
set(NOMINA_TEST_BATCH_SIZE 16 CACHE STRING "Tests of a program run in one batch")
set(NOMINA_DISCOVER_BATCHES "${CMAKE_CURRENT_LIST_DIR}/discover_batches.cmake")

function(gtest_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;DISCOVERY_TIMEOUT"
                        "EXTRA_ARGS;PROPERTIES;NO_ENGINE")
  if(arg_UNPARSED_ARGUMENTS)
    _gtest_discover_tests(${ARGV})
    return()
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 5)
  endif()
  if(NOMINA_TEST_BATCH)
    set(default 1)
  else()
    set(default 0)
  endif()
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_include.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TARGET=${target}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${arg_WORKING_DIRECTORY}"
            -D "TEST_EXTRA_ARGS=${arg_EXTRA_ARGS}"
            -D "TEST_PROPERTIES=${arg_PROPERTIES}"
            -D "NO_ENGINE=${arg_NO_ENGINE}"
            -D "TEST_PREFIX=${arg_TEST_PREFIX}"
            -D "TEST_SUFFIX=${arg_TEST_SUFFIX}"
            -D "TEST_DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
            -D "CTEST_FILE=${tests_file}"
            -D "RUNNER=$<TARGET_FILE:nomina_test_batch>"
            -D "RESULTS_DIR=${CMAKE_BINARY_DIR}/test-batches/${target}"
            -D "BATCH_SIZE=${NOMINA_TEST_BATCH_SIZE}"
            -D "BATCH_DEFAULT=${default}"
            -P "${NOMINA_DISCOVER_BATCHES}"
    VERBATIM)
  add_dependencies(${target} nomina_test_batch)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
