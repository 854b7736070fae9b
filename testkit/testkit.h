// The shared test kit: a fresh database with the schema, a captured trace file, scripted
// answers for stops and questions, and a fixed context (period, user, process).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/sql.h"
#include "runtime/ui.h"

namespace testkit {

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The lines of a text file (without their line ends); none when it does not exist.
std::vector<std::string> read_lines(const std::string& path);
std::string read_file(const std::string& path);

// What a command line run by the shell printed (standard output and error together) and
// its exit status (-1 when it did not exit normally); `input` is its standard input.
struct CommandResult {
    int status = 0;
    std::string out;
};
CommandResult run_command(const std::string& command, const std::string& input = "");
// The text as one word of a shell command line, whatever quotes it holds.
std::string shell_word(const std::string& s);

// Each test starts with: a new database file with the whole schema as the process's
// connection, the trace going to a file of its own, a scripted UI port that continues
// every stop, the failure count at 0, and the fixed context below (an interactive host:
// not the web host). The context: payroll type "01", class "01", December 2026, period
// "1" (1-15 December 2026), user "PRUEBAS", process "Prueba:Test", and the engine of the
// test database (SQLite, or PostgreSQL when NOMINA_TEST_PG names a server).
// The server database the tests run on (NOMINA_TEST_PG: a libpq connection string or a
// postgresql:// URL); empty: every test database is an SQLite file.
std::string server_database();
// Opens the process's connection on a new, empty test database: the file on SQLite, or a
// schema of its own (its name in `schema`) in the server's database. Gives what the
// connection was opened with (the database argument another process would take), empty on
// failure.
std::string open_test_database(const std::string& file, std::string& schema);
// Closes the process's connection, dropping the test's schema on a server.
void drop_test_database(const std::string& schema);

class DbTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The trace lines written so far, clipped of their padding.
    std::vector<std::string> trace() const;
    // Makes the host the web deployment (or not).
    void set_web_host(bool web);
    rt::Connection& db() { return rt::process_connection(); }

    TempDir dir_;
    std::shared_ptr<rt::ScriptedUi> ui_;
    std::string db_path_;  // what the database was opened with (a file, or a connection string)
    std::string schema_;   // the test's own schema on a server
    std::string trace_path_;
};

}  // namespace testkit
