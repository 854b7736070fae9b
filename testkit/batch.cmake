# Test programs register their tests with gtest_discover_tests, as GoogleTest's module
# gives it; here it registers them in the two forms of discover_batches.cmake: one process
# per test (a developer's `ctest -R`), or in batches run by nomina_test_batch (CI and
# scripts/test), where the program starts once per batch instead of once per test. A call
# with options this form does not know goes to the module's own.
#
# ENGINE labels the tests the server pass runs (label engine): those that reach the database
# engine in a way that behaves by engine. The test kit hears, in a test that chose the engine
# (DbTest, use_demo_company, open_test_database, made_test_database), each of these:
#   - a run's lock taken (data::RunLock, the month's records' lock): a run of a stage;
#   - a connection opened on a thread of its own: work at once;
#   - a command run (testkit::run_command) naming the database the kit gave the test: the
#     commands' runs, `nomina` or the desk on the test's engine;
#   - the server asked for by the test itself (testkit::server_database), even before it
#     chose a database: the server's half of a test on both engines, skipped without one.
# A test that does one of them and is not labelled engine fails, naming itself and what it
# did, so that a test of the engine cannot drop out of the server pass unseen: add a pattern
# that matches it to ENGINE of its program's gtest_discover_tests (its tests/CMakeLists.txt).
# The programs whose subject is the engine (the driver, the data layer: statements, their
# dialect, transactions, locks) are labelled whole (ENGINE "*"); a test elsewhere whose
# subject is a statement's words on the server (a dialect's form, a collation) is labelled by
# its own pattern. Elsewhere a suite is labelled whole ("Suite.*", "Engines/Suite.*") when one
# of its tests reaches the engine, so that the suite's next test is labelled with it. The rest,
# the computations of the libraries on the test database, run the same on both engines and
# only in the SQLite pass. To find the tests a program would fail,
# run it (or ctest) with NOMINA_TEST_ENGINE_REPORT naming a file: each such test is written
# there ("program Suite.Test: what it did") instead of failing.
#
# NO_ENGINE marks tests that never reach the test kit's engine choice: they open SQLite
# files by path (`nomina --db FILE`, a file reader's input) or no database at all, so they
# run the same in both passes (label noengine; never labelled engine). Both take patterns of
# GoogleTest's filters on the names the program lists ("Suite.Test", "Suite.*",
# "Prefix/Suite.Test/*"; "*" for the whole program). Every test of the program gets the
# patterns in NOMINA_TEST_ENGINE and NOMINA_TEST_NO_ENGINE, and the kit fails a marked test
# that chooses the engine (testkit::server_database), so a mark cannot hide a server's test.
# A new test is marked by a pattern in its program's NO_ENGINE when it never uses DbTest,
# use_demo_company, open_test_database, made_test_database or server_database. To find such
# tests, run the program with NOMINA_TEST_NO_ENGINE='*' (or ctest with it in the
# environment, for the programs without marks): those that pass never choose the engine;
# one that skips stays unmarked (it may wait for a server). A benchmark's short run (bench/)
# is marked with the others there; a program of tests that open no database at all carries
# the label nodb instead, with testkit/nodb_main.cpp.
option(NOMINA_TEST_BATCH "Run the tests in batches by default (NOMINA_TEST_BATCH=0|1 in CTest's environment decides)" OFF)
set(NOMINA_TEST_BATCH_SIZE 16 CACHE STRING "Tests of a program run in one batch")
set(NOMINA_DISCOVER_BATCHES "${CMAKE_CURRENT_LIST_DIR}/discover_batches.cmake")

function(gtest_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;DISCOVERY_TIMEOUT"
                        "EXTRA_ARGS;PROPERTIES;NO_ENGINE;ENGINE")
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
            -D "ENGINE=${arg_ENGINE}"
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
