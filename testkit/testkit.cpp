#include "testkit/testkit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
#include "common/bram.h"
#endif
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/engine_reach.h"
#include "runtime/errors.h"
#include "runtime/postgres.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "setup/reference/reference.h"
#include "testkit/company.h"
#include "testkit/made.h"
#include "testkit/test_patterns.h"

namespace testkit {

namespace {
// What reaches the engine in a test, and the databases it was given (below).
void reached_engine(const std::string& what);
bool names_test_database(const std::string& command);
}  // namespace

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nomina-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CommandResult run_command(const std::string& command, const std::string& input) {
    if (names_test_database(command)) reached_engine("runs a command on the test database");
    TempDir dir;
    const std::string in = dir.file("stdin");
    {
        std::ofstream f(in, std::ios::binary);
        f << input;
    }
    CommandResult r;
    FILE* p = popen(("( " + command + " ) <" + in + " 2>&1").c_str(), "r");
    if (!p) return {-1, "popen failed"};
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string shell_word(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

namespace {

// The running test's name when its program marks it as never choosing the engine: one of
// the patterns of NOMINA_TEST_NO_ENGINE, which the program's registration sets for its
// tests that open SQLite files by path or no database. The server pass leaves those out, so
// one that chose the engine would hide a test of the server. Outside a test (a suite's
// setting up, which its tests share), the first marked test of the running suite.
std::string marked_test() {
    const char* marks = std::getenv("NOMINA_TEST_NO_ENGINE");
    if (!marks || !*marks) return {};
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (const ::testing::TestInfo* test = unit.current_test_info()) {
        const std::string name = std::string(test->test_suite_name()) + "." + test->name();
        return marked_by(marks, name) ? name : std::string();
    }
    if (const ::testing::TestSuite* suite = unit.current_test_suite()) {
        for (int i = 0; i < suite->total_test_count(); ++i) {
            const std::string name =
                std::string(suite->name()) + "." + suite->GetTestInfo(i)->name();
            if (marked_by(marks, name)) return name;
        }
    }
    return {};
}

}  // namespace

namespace {

// The server of the tests (NOMINA_TEST_PG), as the kit's own steps ask for it: a test marked
// as never choosing the engine fails here.
std::string configured_server() {
    const std::string marked = marked_test();
    if (!marked.empty()) {
        ADD_FAILURE() << marked
                      << " chooses the engine of the test database, but its program marks it as "
                         "opening SQLite files by path or no database (NOMINA_TEST_NO_ENGINE), "
                         "and the server pass leaves it out: take it out of the NO_ENGINE "
                         "patterns of its gtest_discover_tests";
    }
    const char* s = std::getenv("NOMINA_TEST_PG");
    std::string server = s ? std::string(s) : std::string();
    // A pass that was meant to have a server says so: a test that finds none there would
    // otherwise skip and the pass would look whole.
    const char* required = std::getenv("NOMINA_TEST_REQUIRE_SERVER");
    if (server.empty() && required && std::string(required) == "1") {
        ADD_FAILURE() << "NOMINA_TEST_REQUIRE_SERVER is 1 but NOMINA_TEST_PG names no server";
    }
    return server;
}

// ---- The label engine: the tests the server pass runs.
//
// A test that reaches the database engine in a way that behaves by engine is labelled
// engine (the patterns of its program's ENGINE, in NOMINA_TEST_ENGINE): it takes a run's lock,
// opens a connection on a thread of its own, runs a command (`nomina`) on the database the
// kit gave it, or asks for the server itself. The kit hears each of these in a test that
// chose the engine (a DbTest, open_test_database, made_test_database) and fails the test
// when it is not labelled so, naming what to add; with NOMINA_TEST_ENGINE_REPORT naming a
// file, it writes there each test it would fail instead ("program Suite.Test: what").

bool labelled(const char* variable, const std::string& name) {
    const char* marks = std::getenv(variable);
    return marks && *marks && marked_by(marks, name);
}

// The test that chose the engine, the names of the databases it was given (a file, or a
// server database or schema), and what it was already told.
struct EngineChoice {
    std::mutex mutex;
    const ::testing::TestInfo* test = nullptr;
    std::vector<std::string> databases;
    std::set<std::string> told;
};

EngineChoice& engine_choice() {
    static EngineChoice c;
    return c;
}

// The thread the tests run on (the program's first).
const std::thread::id g_test_thread = std::this_thread::get_id();

void reached_engine(const std::string& what) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    {
        EngineChoice& c = engine_choice();
        std::lock_guard lock(c.mutex);
        // A test that chose no engine never runs on the server.
        if (c.test != test || !c.told.insert(what).second) return;
    }
    if (labelled("NOMINA_TEST_ENGINE", name) || labelled("NOMINA_TEST_NO_ENGINE", name)) return;
    if (const char* report = std::getenv("NOMINA_TEST_ENGINE_REPORT"); report && *report) {
        std::error_code ec;
        const std::string program =
            std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
        std::ofstream(report, std::ios::app) << program << " " << name << ": " << what << "\n";
        return;
    }
    ADD_FAILURE() << name << " " << what
                  << ", which behaves by engine, but it is not labelled engine, and the server "
                     "pass runs only the tests labelled engine: add a pattern that matches it "
                     "to ENGINE of its program's gtest_discover_tests (testkit/batch.cmake)";
}

void heard_engine(rt::EngineReach what) {
    if (what == rt::EngineReach::Connection) {
        if (std::this_thread::get_id() == g_test_thread) return;
        reached_engine("opens a connection on a thread of its own");
        return;
    }
    reached_engine("takes a run's lock");
}

const bool g_engine_heard = (rt::set_engine_reach_listener(&heard_engine), true);

// The running test chose the engine and was given the database `name` (none: it asked for
// the server itself, to choose by it).
void chose_engine(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    EngineChoice& c = engine_choice();
    std::lock_guard lock(c.mutex);
    if (c.test != test) {
        c.test = test;
        c.databases.clear();
        c.told.clear();
    }
    if (!name.empty()) c.databases.push_back(name);
}

// True when `command` names a database the running test was given.
bool names_test_database(const std::string& command) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    EngineChoice& c = engine_choice();
    std::lock_guard lock(c.mutex);
    if (!test || c.test != test) return false;
    for (const std::string& d : c.databases) {
        if (command.find(d) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::string server_database() {
    (void)g_engine_heard;
    // A test that asks which server there is chooses the engine by it (a test of a server's
    // own behaviour, or one half of a test on both engines, skipped without a server).
    chose_engine({});
    reached_engine("asks for the server itself");
    return configured_server();
}

namespace {

// The process's connection to the server's own database, through which the kit makes and
// drops the tests' databases: opened at its first use and kept, so that a test's database
// costs the server a statement each way and not a session's start and end as well. A child
// the process forks opens one of its own: the parent's is the parent's (closed from the
// child, it would end the parent's session). Held while used: a test's threads take turns.
class ServerAdmin {
  public:
    ~ServerAdmin() {
        if (owner_ == getpid()) delete connection_;
    }
    // Open, or null with the error state set.
    rt::Connection* get() {
        if (owner_ != getpid()) {
            abandoned_ = connection_;
            connection_ = nullptr;
        }
        if (!connection_) {
            owner_ = getpid();
            connection_ = new rt::Connection;
        }
        if (!connection_->is_open() && !connection_->open(configured_server())) return nullptr;
        return connection_;
    }
    // After a failed statement: opened anew at the next use, in case the session was lost.
    void reset() {
        if (connection_ && owner_ == getpid()) connection_->close();
    }
    std::recursive_mutex mutex;

  private:
    rt::Connection* connection_ = nullptr;
    rt::Connection* abandoned_ = nullptr;  // the parent's, kept reachable and never closed
    pid_t owner_ = 0;
};

ServerAdmin& server_admin() {
    static ServerAdmin admin;
    return admin;
}

// Runs a statement on the server's own database; false on failure (the error state set).
bool server_exec(const std::string& sql) {
    ServerAdmin& a = server_admin();
    std::lock_guard lock(a.mutex);
    rt::Connection* admin = a.get();
    if (!admin) return false;
    if (admin->exec(sql)) return true;
    const rt::ErrorState why = rt::error_state();
    a.reset();
    rt::set_error(why.code, why.text, why.driver_message);
    return false;
}

// The connection string of the server's database with `schema` first in the search path.
std::string with_schema(const std::string& conninfo, const std::string& schema) {
    const std::string path = "-csearch_path=" + schema + ",public";
    if (conninfo.rfind("postgres", 0) == 0 && conninfo.find("://") != std::string::npos) {
        std::string escaped;
        for (char c : path)
            escaped += c == '=' ? std::string("%3D") : c == ',' ? "%2C" : std::string(1, c);
        return conninfo + (conninfo.find('?') == std::string::npos ? "?" : "&") +
               "options=" + escaped;
    }
    return conninfo + " options='" + path + "'";
}

std::string fresh_schema_name() {
    static std::atomic<unsigned> next{0};
    std::random_device rd;
    return "t" + std::to_string(getpid()) + "_" + std::to_string(next++) + "_" +
           std::to_string(rd() % 100000);
}

}  // namespace

std::string open_test_database(const std::string& file, std::string& schema) {
    schema.clear();
    const std::string server = configured_server();
    if (server.empty()) {
        if (!rt::process_connection().open(file)) return {};
        chose_engine(file);
        return file;
    }
    // A schema of its own in the server's database for each test: tests stay independent
    // and run side by side. The text type lives in public, made once for all of them.
    rt::Connection admin;
    if (!admin.open(server)) return {};
    // Three statements sent apart: sent as one text they are one transaction that commits
    // after the unlock, and a test starting then would make the extension a second time.
    if (!admin.exec("SELECT pg_advisory_lock(7261053101)")) return {};
    const bool made = admin.exec("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
    if (!admin.exec("SELECT pg_advisory_unlock(7261053101)") || !made) return {};
    schema = fresh_schema_name();
    if (!admin.exec("CREATE SCHEMA " + schema)) return {};
    // The collation in a short transaction of its own: the server makes one collation at a
    // time for the whole database, and inside the schema's making it would be held until
    // that commits, so tests starting side by side would wait on each other's whole schema.
    if (!admin.exec("SET search_path = " + schema) || !admin.exec(data::pg_collation_statement())) {
        return {};
    }
    admin.close();
    const std::string conninfo = with_schema(server, schema);
    if (!rt::process_connection().open(conninfo)) return {};
    chose_engine(schema);
    return conninfo;
}

namespace {

// The server databases made_test_database copied, which drop_test_database drops whole.
struct MadeDatabases {
    std::mutex mutex;
    std::set<std::string> names;
};

MadeDatabases& made_databases() {
    static MadeDatabases m;
    return m;
}

bool forget_made_database(const std::string& name) {
    MadeDatabases& m = made_databases();
    std::lock_guard lock(m.mutex);
    return m.names.erase(name) > 0;
}

}  // namespace

void drop_test_database(const std::string& schema) {
    rt::Connection& c = rt::process_connection();
    if (!schema.empty() && forget_made_database(schema)) {
        c.close();
        server_exec("DROP DATABASE IF EXISTS " + schema + " WITH (FORCE)");
        return;
    }
    if (!schema.empty() && c.is_open()) {
        if (c.in_transaction()) c.rollback();
        c.exec("DROP SCHEMA " + schema + " CASCADE");
    }
    c.close();
}

std::string Cell::str() const {
    switch (type) {
        case rt::kCellInteger:
            return std::to_string(integer);
        case rt::kCellReal: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", real);
            std::string s = buf;
            if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
            return s;
        }
        case rt::kCellText:
            return text;
        default:
            return {};
    }
}

std::vector<Row> query(const std::string& sql, rt::Connection& c) {
    std::vector<Row> rows;
    // On SQLite the text goes as written; on a server, read as the driver reads the
    // libraries' statements (SQL Server's words in PostgreSQL's).
    rt::PreparedStatement* ps = c.acquire(c.postgres() ? rt::adapt_statement(sql, true) : sql);
    if (!ps) {
        ADD_FAILURE() << sql << ": " << c.error_message();
        return rows;
    }
    int rc;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        Row row;
        for (int i = 0; i < ps->st.column_count(); ++i) {
            Cell cell;
            cell.type = ps->st.column_type(i);
            if (cell.type == rt::kCellInteger) cell.integer = ps->st.column_int(i);
            if (cell.type == rt::kCellInteger || cell.type == rt::kCellReal)
                cell.real = ps->st.column_double(i);
            if (cell.type != rt::kCellNull) cell.text = std::string(ps->st.column_text(i));
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    if (rc != rt::kStepDone) ADD_FAILURE() << sql << ": " << c.error_message();
    c.release(ps);
    return rows;
}

std::string query_value(const std::string& sql, rt::Connection& c) {
    const std::vector<Row> rows = query(sql, c);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0].str();
}

std::string query_joined(const std::string& sql, std::string_view format,
                         std::string_view separator, rt::Connection& c) {
    std::string out;
    bool first = true;
    for (const Row& row : query(sql, c)) {
        if (!first) out += separator;
        first = false;
        std::size_t cell = 0;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format.compare(i, 2, "{}") == 0 && cell < row.size()) {
                out += row[cell++].str();
                ++i;
            } else {
                out += format[i];
            }
        }
    }
    return out;
}

namespace {

std::string lower_word(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ') break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A row trigger named for its table, its kind and its write, so that it can be taken away:
// on SQLite its body is statements; on a server a function of the test's schema (the first
// of its search path) runs the body of PostgreSQL's words.
bool row_trigger(const char* kind, const char* timing, std::string_view table,
                 std::string_view write, std::string_view when, const std::string& sqlite_body,
                 const std::string& postgres_body) {
    rt::Connection& c = rt::process_connection();
    const std::string name = std::string(kind) + "_" + lower_word(table) + "_" + lower_word(write);
    const std::string condition = when.empty() ? "" : " WHEN (" + std::string(when) + ")";
    std::string sql;
    if (c.postgres()) {
        sql = "CREATE OR REPLACE FUNCTION " + name +
              "() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN " + postgres_body +
              "; RETURN NULL; END $body$; DROP TRIGGER IF EXISTS " + name + " ON " +
              std::string(table) + "; CREATE TRIGGER " + name + " " + timing + " " +
              std::string(write) + " ON " + std::string(table) + " FOR EACH ROW" + condition +
              " EXECUTE FUNCTION " + name + "()";
    } else {
        sql = "DROP TRIGGER IF EXISTS " + name + "; CREATE TRIGGER " + name + " " + timing + " " +
              std::string(write) + " ON " + std::string(table) + condition + " BEGIN " +
              sqlite_body + "; END";
    }
    if (c.exec(sql)) return true;
    ADD_FAILURE() << sql << ": " << rt::driver_message();
    return false;
}

}  // namespace

bool refuse_writes(std::string_view table, std::string_view write, std::string_view message,
                   std::string_view when) {
    const std::string words = data::quoted_text(message);
    return row_trigger("refuse", "BEFORE", table, write, when, "SELECT RAISE(ABORT, " + words + ")",
                       "RAISE EXCEPTION USING MESSAGE = " + words +
                           ", ERRCODE = 'integrity_constraint_violation'");
}

bool allow_writes(std::string_view table) {
    rt::Connection& c = rt::process_connection();
    std::string sql;
    for (const char* write : {"insert", "update", "delete"}) {
        const std::string name = "refuse_" + lower_word(table) + "_" + write;
        sql += "DROP TRIGGER IF EXISTS " + name;
        if (c.postgres()) sql += " ON " + std::string(table) + "; DROP FUNCTION IF EXISTS " + name;
        sql += "; ";
    }
    if (c.exec(sql)) return true;
    ADD_FAILURE() << sql << ": " << rt::driver_message();
    return false;
}

bool after_writes(std::string_view table, std::string_view write, std::string_view statement,
                  std::string_view when) {
    return row_trigger("after", "AFTER", table, write, when, std::string(statement),
                       std::string(statement));
}

const char* by_engine(const char* sqlite, const char* postgres) {
    return rt::process_connection().postgres() ? postgres : sqlite;
}

bool names(std::string_view text, std::string_view name) {
    return rt::upper(text).find(rt::upper(name)) != std::string::npos;
}

long times_in(std::string_view text, std::string_view part) {
    long n = 0;
    if (part.empty()) return n;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// ---- The databases the tests start on, made once per program ---------------------------
namespace {

enum TemplateKind { kSchemaTemplate, kCompanyTemplate, kCommandsTemplate };

// FNV-1a: the same text gives the same number in every process.
std::uint64_t fingerprint_of(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex_of(std::uint64_t n) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(n));
    return hex;
}

// What the program's templates are made of: the program and every library of the build it
// loaded (their path, size and time of change), so that a rebuild of any of them makes the
// templates again. The build's folder is the one above the program's.
struct Build {
    std::string folder;  // where the SQLite templates are kept
    std::string program;
    std::string key;  // 16 hexadecimal digits
};

const Build& this_build() {
    static const Build b = [] {
        Build out;
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string root = exe.parent_path().parent_path().string();
        out.program = exe.filename().string();
        out.folder = root + "/test-templates";
        std::set<std::string> files;
        files.insert(exe.string());
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line)) {
            const std::size_t slash = line.find('/');
            if (slash == std::string::npos) continue;
            const std::string file = line.substr(slash);
            if (file.rfind(root + "/", 0) == 0) files.insert(file);
        }
        std::string text;
        for (const std::string& f : files) {
            struct stat st {};
            if (stat(f.c_str(), &st) != 0) continue;
            text += f + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
                    "." + std::to_string(st.st_mtim.tv_nsec) + "\n";
        }
        out.key = hex_of(fingerprint_of(text));
        return out;
    }();
    return b;
}

// What a template is made of: the schema alone, the demo company over it, or what a
// program's command lines made over it. The name and key go into the template's file and
// database names: a template of another name or key is another template.
struct Recipe {
    TemplateKind kind = kSchemaTemplate;
    std::string name;
    std::string key;  // 16 hexadecimal digits
    std::string program;
    std::vector<std::string> commands;
};

const Recipe& schema_recipe() {
    static const Recipe r{kSchemaTemplate, "schema", this_build().key, {}, {}};
    return r;
}

#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
const Recipe& company_recipe() {
    static const Recipe r{kCompanyTemplate, "company", this_build().key, {}, {}};
    return r;
}
#endif

// The command lines of `program` as a recipe: named for the lines, keyed by the build and
// the program's file (a program rebuilt makes the template again).
Recipe commands_recipe(const std::string& program, const std::vector<std::string>& commands) {
    Recipe r{kCommandsTemplate, {}, {}, program, commands};
    std::string lines;
    for (const std::string& c : commands) lines += c + "\n";
    r.name = "made" + hex_of(fingerprint_of(lines));
    struct stat st {};
    std::string made_of = this_build().key + " " + program;
    if (stat(program.c_str(), &st) == 0)
        made_of += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
                   "." + std::to_string(st.st_mtim.tv_nsec);
    r.key = hex_of(fingerprint_of(made_of));
    return r;
}

// The summary of the demo company, kept beside its template.
std::string summary_text(const demo::Summary& s) {
    return std::to_string(s.employees) + " " + std::to_string(s.yearly_values) + " " +
           std::to_string(s.system_years) + " " + std::to_string(s.periods) + " " +
           std::to_string(s.existing);
}

void read_summary(const std::string& text, demo::Summary& s) {
    std::istringstream in(text);
    in >> s.employees >> s.yearly_values >> s.system_years >> s.periods >> s.existing;
}

// The record buffers the demo company's making leaves filled (the last row each table
// wrote), as text: the tests of a copy start with them as a test that made it would.
std::string buffers_text() {
    std::ostringstream out;
    for (rt::Table* t : data::all_tables()) {
        const rt::RecordSnapshot kept = t->snapshot();
        t->clear();
        const rt::RecordSnapshot blank = t->snapshot();
        t->restore(kept);
        if (kept == blank) continue;
        out << "T " << t->name() << " " << kept.size() << "\n";
        for (const rt::FieldValue& v : kept) {
            if (const auto* text = std::get_if<std::string>(&v)) {
                out << "s ";
                for (unsigned char c : *text) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", c);
                    out << hex;
                }
                out << "\n";
            } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
                out << "i " << *n << "\n";
            } else if (const auto* r = std::get_if<double>(&v)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%a", *r);
                out << "d " << buf << "\n";
            } else {
                const auto& dt = std::get<rt::DateTime>(v);
                out << "t " << dt.date.day_number() << " " << dt.time.clock_number() << "\n";
            }
        }
    }
    return out.str();
}

void restore_buffers(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // the summary
    while (std::getline(in, line)) {
        if (line.rfind("T ", 0) != 0) continue;
        std::istringstream head(line.substr(2));
        std::string name;
        std::size_t count = 0;
        head >> name >> count;
        rt::RecordSnapshot values;
        for (std::size_t i = 0; i < count && std::getline(in, line); ++i) {
            const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
            if (line[0] == 's') {
                std::string text;
                for (std::size_t j = 0; j + 1 < rest.size(); j += 2)
                    text += static_cast<char>(std::stoi(rest.substr(j, 2), nullptr, 16));
                values.emplace_back(std::move(text));
            } else if (line[0] == 'i') {
                values.emplace_back(static_cast<std::int64_t>(std::stoll(rest)));
            } else if (line[0] == 'd') {
                values.emplace_back(std::strtod(rest.c_str(), nullptr));
            } else {
                std::istringstream dt(rest);
                std::int32_t day = 0, clock = 0;
                dt >> day >> clock;
                values.emplace_back(rt::DateTime{rt::Date::from_day_number(day),
                                                 rt::Time::from_clock_number(clock)});
            }
        }
        if (rt::Table* t = data::table_by_name(name)) t->restore(values);
    }
}

// The demo company and the common library's reset, which the kit of the runtime's and the
// data's tests under ThreadSanitizer is built without (those tests need neither).
#ifdef NOMINA_TESTKIT_WITHOUT_COMPANY
bool make_demo_company(demo::Summary&) {
    rt::set_error(rt::kFileNotOpen, "this test kit is built without the demo company");
    return false;
}
void reset_common_library() {}
#else
bool make_demo_company(demo::Summary& s) {
    return demo::make_company(s);
}
void reset_common_library() {
    BRAM::reset_for_tests();
}
#endif

// What marks a recipe's step as a statement (no command line starts so).
constexpr std::string_view kStatementStep = "\x01statement ";

void close_process_database() {
    for (rt::Table* t : data::all_tables()) t->close();
    rt::process_connection().close();
}

// Runs the recipe's command lines in turn on `db` (as the program takes it, the process's
// connection closed), the trace they wrote kept in `kept`; the first that fails ends it,
// with what it printed as the error's text.
bool run_commands(const Recipe& r, const std::string& db, std::string& kept) {
    close_process_database();
    TempDir dir;
    const std::string trace = dir.file("trace.txt");
    for (const std::string& c : r.commands) {
        if (c.rfind(kStatementStep, 0) == 0) {
            rt::Connection conn;
            if (!conn.open(db) || !conn.exec(c.substr(kStatementStep.size()))) {
                rt::set_error(rt::kBadStatement, c + ": " + conn.error_message());
                return false;
            }
            continue;
        }
        const CommandResult o = run_command(r.program + " --trace " + shell_word(trace) + " --db " +
                                            shell_word(db) + " " + c);
        if (o.status != 0) {
            rt::set_error(rt::kFileNotOpen,
                          c + ": exit " + std::to_string(o.status) + "\n" + o.out);
            return false;
        }
    }
    kept = read_file(trace);
    return true;
}

// Writes what the template holds into the database open as the process's connection (`db`
// as the program takes it): the schema, and over it the demo company or what the recipe's
// command lines make.
bool fill(const Recipe& r, const std::string& db, demo::Summary* summary, std::string& kept) {
    kept.clear();
    if (!data::ensure_schema(rt::process_connection())) return false;
    if (r.kind == kSchemaTemplate) return true;
    if (r.kind == kCommandsTemplate)
        return run_commands(r, db, kept) && rt::process_connection().open(db);
    rt::use_connection(nullptr);
    data::set_engine_of(rt::process_connection());
    demo::Summary s;
    if (!make_demo_company(s)) return false;
    if (summary) *summary = s;
    kept = summary_text(s) + "\n" + buffers_text();
    return true;
}

// What the last copy of the demo company took from its template.
std::string& company_kept() {
    static std::string kept;
    return kept;
}

// What a copy takes from what its template keeps: the demo company's summary and record
// buffers, or the trace the recipe's command lines wrote.
void take_kept(const Recipe& r, const std::string& kept, demo::Summary* summary,
               std::string* trace) {
    if (r.kind == kCommandsTemplate) {
        if (trace) *trace = kept;
        return;
    }
    if (r.kind == kCompanyTemplate) company_kept() = kept;
    if (summary) read_summary(kept, *summary);
    restore_buffers(kept);
}

// Holds an exclusive lock on a file while alive; the processes of a program take turns.
class FileLock {
  public:
    explicit FileLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// SQLite: copies the program's template into `file` (making the template first when this
// is the program's first test) and opens it as the process's connection.
std::string open_file_copy(const Recipe& r, const std::string& file, demo::Summary* summary,
                           std::string* trace = nullptr) {
    const Build& b = this_build();
    std::error_code ec;
    std::filesystem::create_directories(b.folder, ec);
    const std::string stem = b.folder + "/" + b.program + "-" + r.name;
    const std::string tmpl = stem + "-" + r.key + ".db";
    FileLock lock(stem + ".lock");
    close_process_database();
    if (lock.held() && std::filesystem::exists(tmpl)) {
        std::filesystem::copy_file(tmpl, file, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (!ec) {
            take_kept(r, read_file(tmpl + ".summary"), summary, trace);
            if (!rt::process_connection().open(file)) return {};
            return file;
        }
    }
    // Made here, as the test alone would make it, then kept for the program's other tests.
    std::filesystem::remove(file, ec);
    if (r.kind != kSchemaTemplate) {
        if (open_file_copy(schema_recipe(), file, nullptr).empty()) return {};
    } else if (!rt::process_connection().open(file)) {
        return {};
    }
    demo::Summary made;
    std::string kept;
    if (!fill(r, file, &made, kept)) return {};
    if (summary) *summary = made;
    if (trace && r.kind == kCommandsTemplate) *trace = kept;
    if (r.kind == kCompanyTemplate) company_kept() = kept;
    if (!lock.held()) return file;
    close_process_database();
    // Templates of earlier builds of the program go.
    for (const auto& entry : std::filesystem::directory_iterator(b.folder, ec)) {
        const std::string name = entry.path().string();
        if (name.rfind(stem + "-", 0) == 0 && name.rfind(tmpl, 0) != 0)
            std::filesystem::remove(entry.path(), ec);
    }
    const std::string part = tmpl + ".part" + std::to_string(getpid());
    std::filesystem::copy_file(file, part, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        std::ofstream(tmpl + ".summary") << kept;
        std::filesystem::rename(part, tmpl, ec);
    }
    if (ec) std::filesystem::remove(part, ec);
    if (!rt::process_connection().open(file)) return {};
    return file;
}

// The connection string of the server with `database` as its database.
std::string with_database(const std::string& conninfo, const std::string& database) {
    if (conninfo.rfind("postgres", 0) == 0 && conninfo.find("://") != std::string::npos) {
        // postgresql://[userinfo@]host[:port][/dbname][?params]
        const std::size_t start = conninfo.find("://") + 3;
        const std::size_t query = conninfo.find('?', start);
        const std::size_t slash = conninfo.find('/', start);
        const std::string params = query == std::string::npos ? "" : conninfo.substr(query);
        const std::size_t end =
            slash != std::string::npos && (query == std::string::npos || slash < query)
                ? slash
                : (query == std::string::npos ? conninfo.size() : query);
        return conninfo.substr(0, end) + "/" + database + params;
    }
    // The last of a keyword given twice is the one that holds.
    return conninfo + " dbname=" + database;
}

bool database_exists(rt::Connection& admin, const std::string& name) {
    rt::PreparedStatement* ps =
        admin.acquire("SELECT COUNT(*) FROM pg_database WHERE datname = '" + name + "'");
    if (!ps) return false;
    const bool found = ps->st.step() == rt::kStepRow && ps->st.column_int(0) > 0;
    admin.release(ps);
    return found;
}

// The database's comment; `found` false when the server did not give it.
std::string database_comment(rt::Connection& admin, const std::string& name, bool& found) {
    found = false;
    rt::PreparedStatement* ps = admin.acquire(
        "SELECT COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_database WHERE "
        "datname = '" +
        name + "'");
    if (!ps) return {};
    std::string out;
    if (ps->st.step() == rt::kStepRow) {
        out = std::string(ps->st.column_text(0));
        found = true;
    }
    admin.release(ps);
    return out;
}

// The templates this process found or made on the server, with their comments (what a copy
// takes from its template): a template stays under its name, of its build and recipe, once
// made.
std::map<std::string, std::string>& known_templates() {
    static std::map<std::string, std::string> known;
    return known;
}

std::string template_comment(rt::Connection& admin, const std::string& name) {
    std::map<std::string, std::string>& known = known_templates();
    const auto kept = known.find(name);
    if (kept != known.end()) return kept->second;
    bool found = false;
    const std::string comment = database_comment(admin, name, found);
    if (found) known.emplace(name, comment);
    return comment;
}

// A database copied from a template as files: about half the server's work of copying it
// block by block through the log (the default), for the two thousand files of the schema.
constexpr const char* kCopyStrategy = " STRATEGY FILE_COPY";

// The server's template database of the kind, made when missing (one process at a time);
// empty on failure.
std::string server_template(rt::Connection& admin, const Recipe& r) {
    const std::string server = configured_server();
    const std::string name = "nomina_" + r.name + "_" + r.key;
    if (known_templates().count(name) || database_exists(admin, name)) return name;
    const std::string lock =
        std::to_string(static_cast<long long>(fingerprint_of(name) & 0x7fffffffffffffffull));
    if (!admin.exec("SELECT pg_advisory_lock(" + lock + ")")) return {};
    std::string made = name;
    if (!database_exists(admin, name)) {
        const std::string part = name + "_part";
        bool ok = admin.exec("DROP DATABASE IF EXISTS " + part + " WITH (FORCE)");
        if (ok && r.kind == kSchemaTemplate) {
            ok = admin.exec("CREATE DATABASE " + part);
        } else if (ok) {
            const std::string schema = server_template(admin, schema_recipe());
            ok = !schema.empty() &&
                 admin.exec("CREATE DATABASE " + part + " TEMPLATE " + schema + kCopyStrategy);
        }
        demo::Summary s;
        std::string kept;
        if (ok) {
            close_process_database();
            rt::Connection& c = rt::process_connection();
            ok = c.open(with_database(server, part));
            if (ok && r.kind == kSchemaTemplate) {
                // The text type and the collation the schema's columns use.
                ok = c.exec("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public") &&
                     c.exec(data::pg_collation_statement());
            }
            ok = ok && fill(r, with_database(server, part), &s, kept);
            close_process_database();
        }
        ok = ok && admin.exec("COMMENT ON DATABASE " + part + " IS " + data::quoted_text(kept)) &&
             admin.exec("ALTER DATABASE " + part + " RENAME TO " + name);
        if (!ok) made.clear();
    }
    const rt::ErrorState why = rt::error_state();
    admin.exec("SELECT pg_advisory_unlock(" + lock + ")");
    if (made.empty()) rt::set_error(why.code, why.text, why.driver_message);
    return made;
}

std::string fresh_database_name() {
    static std::atomic<unsigned> next{0};
    std::random_device rd;
    return "t" + std::to_string(getpid()) + "_" + std::to_string(next++) + "_" +
           std::to_string(rd() % 100000);
}

// The running DbTest's database: the file, and on a server its own database's name and
// what it was opened with.
struct TestDatabase {
    std::string file;
    std::string name;
    std::string schema;  // where its tables are
    std::string opened;
    // Copied from the demo company's template by SetUp, for the fixture's first
    // use_demo_company to take as it is, with what the template kept.
    bool company_fresh = false;
    std::string company_kept;
};

TestDatabase& test_database() {
    static TestDatabase t;
    return t;
}

// A server: the test's own database made from the template database and opened as the
// process's connection; one it had already is made again under its name.
// `name` is the database's (given a fresh one when empty).
std::string open_server_copy(const Recipe& r, std::string& name, demo::Summary* summary,
                             std::string* trace = nullptr) {
    const std::string server = configured_server();
    close_process_database();
    ServerAdmin& a = server_admin();
    std::unique_lock lock(a.mutex);
    rt::Connection* admin = a.get();
    if (!admin) return {};
    const std::string tmpl = server_template(*admin, r);
    if (tmpl.empty()) {
        const rt::ErrorState why = rt::error_state();
        a.reset();
        rt::set_error(why.code, why.text, why.driver_message);
        return {};
    }
    take_kept(r, template_comment(*admin, tmpl), summary, trace);
    if (!name.empty()) {
        if (!server_exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)")) return {};
    } else {
        name = fresh_database_name();
    }
    if (!server_exec("CREATE DATABASE " + name + " TEMPLATE " + tmpl + kCopyStrategy)) {
        // Looked up again by the next test, should the template have gone.
        known_templates().erase(tmpl);
        name.clear();
        return {};
    }
    lock.unlock();
    const std::string opened = with_database(server, name);
    if (!rt::process_connection().open(opened)) return {};
    return opened;
}

bool templates_off() {
    const char* templates = std::getenv("NOMINA_TEST_TEMPLATES");
    return templates && std::string(templates) == "off";
}

// The test's database made from the program's template of the kind, opened as the
// process's connection; what it was opened with, empty on failure.
std::string open_copy(const Recipe& r, const std::string& file, demo::Summary* summary = nullptr) {
    TestDatabase& t = test_database();
    t.file = file;
    // NOMINA_TEST_TEMPLATES=off: every test makes its database alone, as it was done before
    // the templates (to compare, or to rule them out).
    if (templates_off()) {
        if (r.kind == kCompanyTemplate) {
            demo::Summary s;
            if (!make_demo_company(s)) return {};
            if (summary) *summary = s;
            return t.opened;
        }
        std::string schema;
        close_process_database();
        t.opened = open_test_database(file, schema);
        t.name = schema;
        t.schema = schema;
        if (t.opened.empty() || !data::ensure_schema(rt::process_connection())) return {};
        return t.opened;
    }
    if (configured_server().empty()) {
        t.name.clear();
        t.opened = open_file_copy(r, file, summary);
        if (!t.opened.empty()) chose_engine(t.opened);
        return t.opened;
    }
    t.opened = open_server_copy(r, t.name, summary);
    t.schema = "public";
    if (!t.opened.empty()) chose_engine(t.name);
    return t.opened;
}

// Drops the test's own database on a server (its connection closed).
void drop_copy() {
    TestDatabase& t = test_database();
    if (templates_off() && !t.name.empty()) {
        if (rt::process_connection().open(t.opened)) drop_test_database(t.name);
    } else if (!t.name.empty()) {
        server_exec("DROP DATABASE IF EXISTS " + t.name + " WITH (FORCE)");
    }
    t = TestDatabase{};
}

}  // namespace

std::string made_test_database(const std::string& file, std::string& schema,
                               const std::string& program, const std::vector<std::string>& commands,
                               const std::string& trace) {
    schema.clear();
    const Recipe r = commands_recipe(program, commands);
    std::string kept, opened;
    if (templates_off()) {
        opened = open_test_database(file, schema);
        if (!opened.empty() && !run_commands(r, opened, kept)) opened.clear();
    } else if (configured_server().empty()) {
        opened = open_file_copy(r, file, nullptr, &kept);
    } else {
        std::string name;
        opened = open_server_copy(r, name, nullptr, &kept);
        if (!name.empty()) {
            MadeDatabases& m = made_databases();
            std::lock_guard lock(m.mutex);
            m.names.insert(name);
            schema = name;
        }
    }
    close_process_database();
    if (opened.empty()) return {};
    chose_engine(schema.empty() ? opened : schema);
    if (!trace.empty()) std::ofstream(trace, std::ios::binary | std::ios::app) << kept;
    return opened;
}

std::string statement_step(const std::string& sql) {
    return std::string(kStatementStep) + sql;
}

bool made_test_file(const std::string& file, const std::string& program,
                    const std::vector<std::string>& commands, const std::string& trace) {
    const Recipe r = commands_recipe(program, commands);
    std::string kept;
    bool made = false;
    if (templates_off()) {
        made = run_commands(r, file, kept);
    } else {
        made = !open_file_copy(r, file, nullptr, &kept).empty();
    }
    close_process_database();
    if (made && !trace.empty()) std::ofstream(trace, std::ios::binary | std::ios::app) << kept;
    return made;
}

void DbTest::SetUp() {
    db_path_ = dir_.file("test.db");
    trace_path_ = dir_.file("trace.txt");
#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
    // Without templates the company is made on the bare schema, by use_demo_company.
    const bool company = starts_from_demo_company() && !templates_off();
#else
    const bool company = false;
#endif
    const std::string opened =
#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
        company ? open_copy(company_recipe(), db_path_) :
#endif
                open_copy(schema_recipe(), db_path_);
    ASSERT_FALSE(opened.empty()) << rt::driver_message();
    if (company) {
        TestDatabase& t = test_database();
        t.company_fresh = true;
        t.company_kept = company_kept();
    }
    db_path_ = opened;
    schema_ = test_database().schema;
    rt::use_connection(nullptr);
    // Every test starts as a library that has not been started: no error manager bound to
    // the tables by an earlier test's start-up.
    reset_common_library();
    for (rt::Table* t : data::all_tables()) t->set_errors(nullptr);
    rt::set_table_errors(nullptr);
    rt::set_trace_path(trace_path_);
    ui_ = std::make_shared<rt::ScriptedUi>();
    rt::set_ui(ui_);
    rt::reset_failure_count();
    rt::reset_desktop_records();
    rt::set_clipboard("");
    rt::clear_error();
    data::set_engine_of(rt::process_connection());
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    GLO.F_INICIAL = rt::make_date(12, 1, 2026);
    GLO.F_FINAL = rt::make_date(12, 15, 2026);
    GLO.FILTRADO = "";
    GLO.BOTON = "";
    GLO.TAB_C.free();
    GLO.N_CPT = 0;
    WEP.USUARIO = "PRUEBAS";
    WEP.APLICACION = "NOMINA";
    WEP.PROCESO = "Prueba:Test";
    WEP.PROCESO_WEB = "nomina";
}

void DbTest::TearDown() {
    for (rt::Table* t : data::all_tables()) t->close();
    rt::process_connection().close();
    drop_copy();
    rt::set_ui(nullptr);
    rt::set_trace_path("");
}

std::vector<std::string> DbTest::trace() const {
    std::vector<std::string> out;
    for (const auto& l : read_lines(trace_path_)) out.push_back(rt::clip(l));
    return out;
}

bool DbTest::trace_has(std::string_view text) const {
    return trace_count(text) > 0;
}

long DbTest::trace_count(std::string_view text, std::size_t from) const {
    const std::vector<std::string> lines = trace();
    long n = 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) ++n;
    return n;
}

#ifndef NOMINA_TESTKIT_WITHOUT_COMPANY
bool load_standard_files(const std::vector<const char*>& types) {
    std::vector<reference::Loaded> loaded;
    const bool all = reference::load_standard(types, "TEST", loaded);
    for (const reference::Loaded& l : loaded)
        if (!l.fault.empty()) ADD_FAILURE() << l.type << ": " << l.fault;
    return all && loaded.size() == types.size();
}

bool use_demo_company(demo::Summary& out) {
    TestDatabase& t = test_database();
    if (t.opened.empty()) {
        rt::set_error(rt::kFileNotOpen, "no test database is open");
        return false;
    }
    if (t.company_fresh) {
        // The fixture's first call: SetUp copied the company already. Its record buffers
        // are taken now, as a copy made here would leave them.
        t.company_fresh = false;
        take_kept(company_recipe(), t.company_kept, &out, nullptr);
        rt::use_connection(nullptr);
        data::set_engine_of(rt::process_connection());
        return true;
    }
    if (open_copy(company_recipe(), t.file, &out).empty()) return false;
    rt::use_connection(nullptr);
    data::set_engine_of(rt::process_connection());
    return true;
}
#endif

void DbTest::set_web_host(bool web) {
    WEP.PROCESO_WEB = web ? "Vorn.exe" : "nomina";
}

}  // namespace testkit
