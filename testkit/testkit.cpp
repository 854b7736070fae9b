#include "testkit/testkit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/postgres.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace testkit {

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

std::string server_database() {
    const char* s = std::getenv("NOMINA_TEST_PG");
    return s ? std::string(s) : std::string();
}

namespace {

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
    const std::string server = server_database();
    if (server.empty()) {
        if (!rt::process_connection().open(file)) return {};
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
    return conninfo;
}

void drop_test_database(const std::string& schema) {
    rt::Connection& c = rt::process_connection();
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

void DbTest::SetUp() {
    db_path_ = dir_.file("test.db");
    trace_path_ = dir_.file("trace.txt");
    const std::string opened = open_test_database(db_path_, schema_);
    ASSERT_FALSE(opened.empty()) << rt::driver_message();
    db_path_ = opened;
    ASSERT_TRUE(data::ensure_schema(rt::process_connection())) << rt::driver_message();
    rt::use_connection(nullptr);
    // Every test starts as a library that has not been started: no error manager bound to
    // the tables by an earlier test's start-up.
    BRAM::reset_for_tests();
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
    drop_test_database(schema_);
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

void DbTest::set_web_host(bool web) {
    WEP.PROCESO_WEB = web ? "Vorn.exe" : "nomina";
}

}  // namespace testkit
