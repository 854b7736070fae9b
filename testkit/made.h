// Test databases holding what a program's command lines made, made once per test program
// and copied for each test: for the tests that drive `nomina` as an office runs it.
#pragma once

#include <string>
#include <vector>

namespace testkit {

// A new test database holding what `commands` make when run in turn on a new one, each as
// `program --trace TRACE --db DB command`: the template made once per test program and build
// (and program) and copied for each test, a file copy on SQLite and on a server a database of
// its own made from the template database (its name in `schema`, for drop_test_database).
// The trace lines the commands wrote are added to the file `trace` when one is named. Gives
// what the database is opened with (the database argument of the program), empty on failure
// with the thread's error state set (a command that failed: its output); the process's
// connection is left closed.
std::string made_test_database(const std::string& file, std::string& schema,
                               const std::string& program, const std::vector<std::string>& commands,
                               const std::string& trace = {});
// A step of `commands` that is a statement run on the database through a connection of the
// test process (as a test runs its own), not a command line of the program.
std::string statement_step(const std::string& sql);

// The same into the SQLite file `file`, whatever the engine of the tests (for the tests of
// a program that takes a file); false on failure.
bool made_test_file(const std::string& file, const std::string& program,
                    const std::vector<std::string>& commands, const std::string& trace = {});

}  // namespace testkit
