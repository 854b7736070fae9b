# Run after a test program is built (cmake -P): lists its tests and writes the CTest file
# that registers them, in two forms chosen when CTest reads it:
# - one process per test (the program run with a filter of that test alone), as GoogleTest's
#   own discovery registers them;
# - batched (NOMINA_TEST_BATCH=1 in CTest's environment, or BATCH_DEFAULT): the tests in
#   batches of BATCH_SIZE, each batch one CTest test that runs them with nomina_test_batch
#   in as few processes as it can, and every test still a CTest test of its own (same name,
#   same properties) that prints its result and fails when it failed.
# Variables: TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_EXTRA_ARGS, TEST_PROPERTIES,
# TEST_PREFIX, TEST_SUFFIX, TEST_DISCOVERY_TIMEOUT, CTEST_FILE, RUNNER, RESULTS_DIR,
# BATCH_SIZE, BATCH_DEFAULT, NO_ENGINE, ENGINE.
# ENGINE and NO_ENGINE (patterns of GoogleTest's filters, see batch.cmake): the tests ENGINE
# matches carry the label engine, the only ones the server pass runs (but those NO_ENGINE
# matches too), and so does a batch holding one of them; such a batch runs in the server pass without its other tests
# (nomina_test_batch with NOMINA_TEST_ONLY_ENGINE=1). The tests NO_ENGINE matches carry the
# label noengine. Every test of the program gets the patterns in NOMINA_TEST_ENGINE and
# NOMINA_TEST_NO_ENGINE, for the kit's checks.
cmake_minimum_required(VERSION 3.25)

# A program just linked may still be open for writing in a process the parallel build forked
# meanwhile (it inherited the linker's descriptor): running it then fails "Text file busy"
# until that process ends. Asked again a few times, a moment apart.
foreach(attempt RANGE 1 10)
  execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result MATCHES "Text file busy")
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.5)
endforeach()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests: ${result}\n${output}")
endif()

# An argument as CMake reads it back: bracketed when it holds anything but plain characters.
function(quoted out value)
  if(value MATCHES "[^-./:a-zA-Z0-9_]")
    set(eq "=")
    while(value MATCHES "]${eq}]")
      string(APPEND eq "=")
    endwhile()
    set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
  else()
    set(${out} "${value}" PARENT_SCOPE)
  endif()
endfunction()
function(command_line out)
  set(line "")
  foreach(arg IN LISTS ARGN)
    quoted(q "${arg}")
    string(APPEND line " ${q}")
  endforeach()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# The listing: a suite's line ("Suite." with a comment for a typed suite), then its tests
# indented (with a comment for a value-parameterised test). The names CTest gets are the
# ones GoogleTest's discovery gives (the parameter's printed value or type).
set(filters)
set(names)
set(disabled)
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" output "${output}")
foreach(line IN LISTS output)
  if(line STREQUAL "" OR line MATCHES "gtest_main\\.cc")
    continue()
  endif()
  string(REPLACE "\\;" ";" line "${line}")
  if(NOT line MATCHES "^  ")
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    if(line MATCHES "#")
      string(REGEX REPLACE "/.*" "" pretty_suite "${line}")
      string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "\\1" type_parameter "${line}")
      set(type_part "<${type_parameter}>")
    else()
      set(pretty_suite "${suite}")
      set(type_part "")
    endif()
    string(REGEX REPLACE "^DISABLED_" "" pretty_suite "${pretty_suite}")
  else()
    string(STRIP "${line}" test)
    if(test MATCHES "#")
      string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty_test "${test}")
    else()
      set(pretty_test "${test}")
    endif()
    string(REGEX REPLACE "^DISABLED_" "" pretty_test "${pretty_test}")
    string(REGEX REPLACE " +#.*" "" test "${test}")
    set(name "${TEST_PREFIX}${pretty_suite}.${pretty_test}${type_part}${TEST_SUFFIX}")
    string(REPLACE ";" "\\;" name "${name}")
    list(APPEND filters "${suite}.${test}")
    list(APPEND names "${name}")
    if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
      list(APPEND disabled TRUE)
    else()
      list(APPEND disabled FALSE)
    endif()
  endif()
endforeach()

# A pattern of NO_ENGINE as a regular expression: `*` any text, `?` one character.
function(glob_regex out glob)
  string(REGEX REPLACE "([].+^$()|{}[\\])" "\\\\\\1" r "${glob}")
  string(REPLACE "*" ".*" r "${r}")
  string(REPLACE "?" "." r "${r}")
  set(${out} "^${r}$" PARENT_SCOPE)
endfunction()
set(no_engine_regexes)
foreach(pattern IN LISTS NO_ENGINE)
  glob_regex(r "${pattern}")
  list(APPEND no_engine_regexes "${r}")
endforeach()
list(JOIN NO_ENGINE ":" no_engine_env)
set(engine_regexes)
foreach(pattern IN LISTS ENGINE)
  glob_regex(r "${pattern}")
  list(APPEND engine_regexes "${r}")
endforeach()
list(JOIN ENGINE ":" engine_env)
function(matches_any out filter regexes)
  set(${out} FALSE PARENT_SCOPE)
  foreach(r IN LISTS ${regexes})
    if(filter MATCHES "${r}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The labels and environment the properties give, which the marks add to.
set(base_properties)
set(labels)
set(environment)
list(LENGTH TEST_PROPERTIES n)
set(i 0)
while(i LESS n)
  list(GET TEST_PROPERTIES ${i} key)
  math(EXPR j "${i} + 1")
  set(value "")
  if(j LESS n)
    list(GET TEST_PROPERTIES ${j} value)
  endif()
  if(key STREQUAL "LABELS")
    list(APPEND labels "${value}")
  elseif(key STREQUAL "ENVIRONMENT")
    list(APPEND environment "${value}")
  else()
    list(APPEND base_properties "${key}" "${value}")
  endif()
  math(EXPR i "${i} + 2")
endwhile()
if(NO_ENGINE)
  list(APPEND environment "NOMINA_TEST_NO_ENGINE=${no_engine_env}")
endif()
if(ENGINE)
  list(APPEND environment "NOMINA_TEST_ENGINE=${engine_env}")
endif()
# The properties of a test: its labels, with noengine when marked so and engine when
# labelled so.
function(properties_of out marked engine)
  set(l ${labels})
  if(marked)
    list(APPEND l noengine)
  endif()
  if(engine)
    list(APPEND l engine)
  endif()
  command_line(line ${base_properties})
  # A list's value is one argument, bracketed.
  if(l)
    quoted(q "${l}")
    string(APPEND line " LABELS ${q}")
  endif()
  if(environment)
    quoted(q "${environment}")
    string(APPEND line " ENVIRONMENT ${q}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Each test's own limit, when its properties give one; the batch's limit covers them all.
set(case_seconds 300)
list(FIND TEST_PROPERTIES TIMEOUT at)
if(at GREATER_EQUAL 0)
  math(EXPR at "${at} + 1")
  list(GET TEST_PROPERTIES ${at} case_seconds)
endif()

# The four kinds of properties by the marks: "" none, m noengine, e engine, me both.
properties_of(props FALSE FALSE)
properties_of(m_props TRUE FALSE)
properties_of(e_props FALSE TRUE)
properties_of(me_props TRUE TRUE)
command_line(extra ${TEST_EXTRA_ARGS})
quoted(exe "${TEST_EXECUTABLE}")
quoted(runner "${RUNNER}")
quoted(wd "${TEST_WORKING_DIR}")
quoted(skip_regex "\\[  SKIPPED \\]")
set(check [=[cat "$0.out" 2>/dev/null || echo "(no result: its batch did not run it)"; test -f "$0.pass"]=])
quoted(check "${check}")

list(LENGTH names count)
set(single "")
set(batched "")
set(batch 0)
set(in_batch 0)
set(batch_tests "")
macro(close_batch)
  if(in_batch GREATER 0)
    # No spaces: CTest reads its cost data back by the name's first word.
    set(batch_name "${TARGET}_batch_${batch}")
    math(EXPR limit "${case_seconds} * ${in_batch} + 120")
    quoted(qbatch "${batch_name}")
    quoted(results "${RESULTS_DIR}/${batch}")
    # A batch of marked tests alone is marked; one holding a test of the server pass is of it.
    set(bmarked FALSE)
    if(batch_marked EQUAL in_batch)
      set(bmarked TRUE)
    endif()
    set(bengine FALSE)
    if(batch_engine GREATER 0)
      set(bengine TRUE)
    endif()
    kind_properties(bprops ${bmarked} ${bengine})
    string(APPEND batched
      "  add_test(${qbatch} ${runner} ${results} ${case_seconds} ${exe}${extra} --${batch_tests})\n"
      "  set_tests_properties(${qbatch} PROPERTIES WORKING_DIRECTORY ${wd}${bprops})\n"
      "  set_tests_properties(${qbatch} PROPERTIES TIMEOUT ${limit} FIXTURES_SETUP ${qbatch})\n"
      "${batch_cases}")
    set(batch_tests "")
    set(batch_cases "")
    set(in_batch 0)
    set(batch_marked 0)
    set(batch_engine 0)
  endif()
endmacro()
# The properties of the kind of the marks `marked` and `engine`.
function(kind_properties out marked engine)
  if(marked AND engine)
    set(${out} "${me_props}" PARENT_SCOPE)
  elseif(marked)
    set(${out} "${m_props}" PARENT_SCOPE)
  elseif(engine)
    set(${out} "${e_props}" PARENT_SCOPE)
  else()
    set(${out} "${props}" PARENT_SCOPE)
  endif()
endfunction()
set(batch_cases "")
set(batch_marked 0)
set(batch_engine 0)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET names ${i} name)
    list(GET filters ${i} filter)
    list(GET disabled ${i} off)
    quoted(qname "${name}")
    quoted(qfilter "--gtest_filter=${filter}")
    matches_any(marked "${filter}" no_engine_regexes)
    matches_any(engine "${filter}" engine_regexes)
    # A test that never chooses the engine has nothing to run on the server.
    if(marked)
      set(engine FALSE)
    endif()
    kind_properties(tprops ${marked} ${engine})
    string(APPEND single
      "  add_test(${qname} ${exe} ${qfilter} --gtest_also_run_disabled_tests${extra})\n"
      "  set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${wd} SKIP_REGULAR_EXPRESSION ${skip_regex}${tprops})\n")
    if(off)
      string(APPEND single "  set_tests_properties(${qname} PROPERTIES DISABLED TRUE)\n")
      string(APPEND batched
        "  add_test(${qname} ${exe} ${qfilter})\n"
        "  set_tests_properties(${qname} PROPERTIES DISABLED TRUE)\n")
      continue()
    endif()
    if(in_batch EQUAL 0)
      math(EXPR batch "${batch} + 1")
    endif()
    math(EXPR in_batch "${in_batch} + 1")
    if(marked)
      math(EXPR batch_marked "${batch_marked} + 1")
    endif()
    if(engine)
      math(EXPR batch_engine "${batch_engine} + 1")
    endif()
    quoted(qf "${filter}")
    string(APPEND batch_tests " ${qf}")
    quoted(stem "${RESULTS_DIR}/${batch}/${in_batch}")
    quoted(fixture "${TARGET}_batch_${batch}")
    string(APPEND batch_cases
      "  add_test(${qname} /bin/sh -c ${check} ${stem})\n"
      "  set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${wd} SKIP_REGULAR_EXPRESSION ${skip_regex}${tprops})\n"
      "  set_tests_properties(${qname} PROPERTIES FIXTURES_REQUIRED ${fixture})\n")
    if(in_batch GREATER_EQUAL BATCH_SIZE)
      close_batch()
    endif()
  endforeach()
  close_batch()
endif()

file(WRITE "${CTEST_FILE}"
  "set(nomina_batch ${BATCH_DEFAULT})\n"
  "if(DEFINED ENV{NOMINA_TEST_BATCH})\n"
  "  set(nomina_batch \"\$ENV{NOMINA_TEST_BATCH}\")\n"
  "endif()\n"
  "if(nomina_batch)\n${batched}else()\n${single}endif()\n")
