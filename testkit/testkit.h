// The shared test kit: a fresh database with the schema, a captured trace file, scripted
// answers for stops and questions, and a fixed context (period, user, process).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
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
// postgresql:// URL); empty: every test database is an SQLite file. With
// NOMINA_TEST_REQUIRE_SERVER=1 (a pass meant to have a server) an empty one is a failure.
std::string server_database();
// Opens the process's connection on a new, empty test database: the file on SQLite, or a
// schema of its own (its name in `schema`) in the server's database. Gives what the
// connection was opened with (the database argument another process would take), empty on
// failure.
std::string open_test_database(const std::string& file, std::string& schema);
// Closes the process's connection, dropping the test's schema on a server.
void drop_test_database(const std::string& schema);

// One cell of a statement's result, read the same way on both engines.
struct Cell {
    int type = rt::kCellNull;  // rt::kCellInteger, kCellReal, kCellText or kCellNull
    long long integer = 0;
    double real = 0;
    std::string text;
    // The cell as text, numbers written one way on both engines (a whole real number with
    // its ".0", as SQLite writes it), "" for null.
    std::string str() const;
};
using Row = std::vector<Cell>;
// The rows of a statement on a connection, the process's by default (on a server, with SQL Server's
// words adapted as the driver adapts the libraries' statements); a failure fails the test and gives
// no rows.
std::vector<Row> query(const std::string& sql, rt::Connection& c = rt::process_connection());
// The first column of the first row as text ("" when there is no row).
std::string query_value(const std::string& sql, rt::Connection& c = rt::process_connection());
// Every row written as `format`, each "{}" in it replaced by the row's next cell, the rows
// joined by `separator`; the engine-neutral form of GROUP_CONCAT over concatenated columns.
std::string query_joined(const std::string& sql, std::string_view format,
                         std::string_view separator = " ",
                         rt::Connection& c = rt::process_connection());

// Makes every `write` of a row of `table` on the process's connection fail, as a database
// that refuses the row would: the write breaks a constraint (SQLite's trigger abort; on a
// server an integrity violation raised by a function in the test's schema), with `message`
// as the database's words. `write` is "INSERT", "UPDATE", "UPDATE OF COLUMN" or "DELETE";
// `when`, when given, limits the refusal to the rows it holds for, written on NEW (or OLD)
// in words both engines take ("NEW.CONCEPTO = '0001'"). A failure fails the test.
bool refuse_writes(std::string_view table, std::string_view write, std::string_view message,
                   std::string_view when = {});
// Takes every refusal of refuse_writes on the table away.
bool allow_writes(std::string_view table);
// Runs `statement` (one that both engines take) after every `write` of a row of `table`, for
// the rows `when` holds for, as refuse_writes reads those; a failure fails the test.
bool after_writes(std::string_view table, std::string_view write, std::string_view statement,
                  std::string_view when = {});

// The text of the engine of the test database, where the engine's own words are what a test
// checks: `sqlite`'s, or `postgres`'s on a server.
const char* by_engine(const char* sqlite, const char* postgres);
// True when `text` holds `name` with case apart: the engines name tables and columns in
// their messages in their own case (a server in small letters).
bool names(std::string_view text, std::string_view name);
// How many times `part` stands in `text`, each time after the one before it ends.
long times_in(std::string_view text, std::string_view part);

class DbTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // True for a fixture whose SetUp takes the demo company (use_demo_company) before its
    // tests touch the database: the test's database is then copied from the company's
    // template at once, and that first use_demo_company takes it as copied (no copy of the
    // bare schema made and dropped before it).
    virtual bool starts_from_demo_company() const { return false; }

    // The trace lines written so far, clipped of their padding.
    std::vector<std::string> trace() const;
    // True when some trace line written so far holds `text`.
    bool trace_has(std::string_view text) const;
    // How many trace lines hold `text`, counting from line `from` (the trace's size taken
    // earlier) on.
    long trace_count(std::string_view text, std::size_t from = 0) const;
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
