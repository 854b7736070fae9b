// nomina sql: statements on the database from the command line, with the text collation
// and the SQL Server functions registered as the libraries have them.
#include "runtime/sql.h"

#include <sqlite3.h>

#include <filesystem>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "data/roles.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/csv_text.h"
#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/sqlserver.h"

namespace {

struct SqlOptions {
    std::string db;
    std::optional<std::string> statement;  // none: each statement read from `in`
    bool csv = false;                      // comma-separated values instead of tabs
    bool write = false;                    // allow statements that change the database
};

// A value of a tab-separated line: a tab or line end inside it would break the line, so
// it is written as \t, \n or \r (the comma-separated form keeps such values exactly).
void put_tsv(std::ostream& out, std::string_view v) {
    for (char c : v) {
        if (c == '\t') {
            out << "\\t";
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\r') {
            out << "\\r";
        } else {
            out << c;
        }
    }
}

class Statements {
  public:
    Statements(const SqlOptions& o, std::ostream& out, std::ostream& err)
        : o_(o), out_(out), err_(err) {}
    ~Statements() {
        // A transaction the statements left open is rolled back with the connection.
        if (db_) sqlite3_close_v2(db_);
    }

    // Opens the existing database file, never creating one. Without --escribir the
    // connection itself is read-only and may attach no other database (an attach would
    // create the file it names).
    bool open() {
        int flags = o_.write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(o_.db.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            return failed("no se pudo abrir la base de datos " + o_.db + ": " + message());
        }
        sqlite3_extended_result_codes(db_, 1);
        rt::wait_when_busy(db_);  // another nomina may be writing just now
        if (!o_.write) sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
        // A file that is not a database shows at its first read, before any statement.
        if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            return failed("no se pudo abrir la base de datos " + o_.db + ": " + message());
        }
        if (!rt::disable_unsafe_functions(db_) || !rt::register_sqlserver_functions(db_)) {
            return failed("no se pudo preparar la conexión a " + o_.db + ": " + message());
        }
        sqlite3_set_authorizer(db_, &Statements::authorize, this);
        return true;
    }

    // Runs the statements of `sql` one after another; false at the first that fails.
    bool run(const std::string& sql) {
        // The statements go through the same rewriting as the libraries' statements, so
        // that what runs there runs here (ISNULL, DATEADD(dd, ...), CONVERT(varchar, ...)).
        const std::string text = rt::adapt_statement(sql);
        const char* next = text.c_str();
        int number = 0;
        while (*next) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            ++number;
            refused_.clear();
            if (sqlite3_prepare_v2(db_, next, -1, &st, &tail) != SQLITE_OK) {
                if (!refused_.empty()) {
                    return failed(where(number) + "la sentencia llama a " + refused_ +
                                  ", que la consola no permite");
                }
                return failed(where(number) +
                              "la base de datos rechazó la sentencia: " + message());
            }
            next = tail;
            if (!st) {  // only blanks or a comment
                --number;
                continue;
            }
            bool ok = true;
            if (!o_.write && !sqlite3_stmt_readonly(st)) {
                ok = failed(where(number) +
                            "la sentencia modificaría la base de datos y no se dio --escribir: " +
                            sqlite3_sql(st));
            } else {
                ok = print_rows(st, number);
            }
            sqlite3_finalize(st);
            if (!ok) return false;
        }
        return true;
    }

  private:
    // The statement check at preparation: functions that reach into the program's memory
    // (the tokenizer function hands out and takes pointers) are refused.
    static int authorize(void* self, int action, const char*, const char* function, const char*,
                         const char*) {
        if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
        if (sqlite3_stricmp(function, "fts3_tokenizer") != 0) return SQLITE_OK;
        static_cast<Statements*>(self)->refused_ = function;
        return SQLITE_DENY;
    }

    bool print_rows(sqlite3_stmt* st, int number) {
        const int columns = sqlite3_column_count(st);
        if (columns > 0) {
            for (int i = 0; i < columns; ++i) put(i, sqlite3_column_name(st, i));
            out_ << '\n';
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                put(i,
                    v ? std::string_view(v, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
                      : std::string_view());
            }
            out_ << '\n';
        }
        out_.flush();
        if (rc != SQLITE_DONE) {
            return failed(where(number) + "la sentencia falló en la base de datos: " + message());
        }
        return true;
    }

    void put(int column, std::string_view v) {
        if (column > 0) out_ << (o_.csv ? ',' : '\t');
        if (o_.csv) {
            out_ << rt::csv_cell(v, ',');
        } else {
            put_tsv(out_, v);
        }
    }

    std::string where(int number) const {
        // The number of the statement only matters when several were read.
        return o_.statement ? std::string() : "sentencia " + std::to_string(number) + ": ";
    }

    std::string message() const {
        if (!db_) return "sin memoria";
        if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY) return rt::busy_database_words(db_);
        return sqlite3_errmsg(db_);
    }

    bool failed(const std::string& why) {
        out_.flush();
        err_ << "nomina: " << why << "\n";
        return false;
    }

    const SqlOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    sqlite3* db_ = nullptr;
    std::string refused_;  // the function the statement check refused
};

// Runs the statement (or each statement of `in`, in order, stopping at the first that
// fails) and prints each result as a header line and one line per row. Returns the exit
// status: 0, or 1 when a statement failed or was refused (the reason on `err`).
int run_sql(const SqlOptions& o, std::istream& in, std::ostream& out, std::ostream& err) {
    Statements s(o, out, err);
    if (!s.open()) return 1;
    std::string sql = o.statement ? *o.statement
                                  : std::string(std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>());
    // SQLite reads a text up to its first NUL: every statement after it would be skipped
    // without a word.
    if (const auto at = sql.find('\0'); at != std::string::npos) {
        err << "nomina: sql: la entrada tiene un byte NUL (en la posición " << at + 1
            << "): no se ejecutó ninguna sentencia\n";
        return 1;
    }
    return s.run(sql) ? 0 : 1;
}

class Sql final : public host::Command {
  public:
    Sql()
        : Command({"sql",
                   host::Stage::Administration,
                   40,
                   "ejecutar una sentencia (o, sin ella, cada sentencia leída de la entrada "
                   "estándar) sobre una base de datos existente, con la intercalación de textos "
                   "y las funciones de SQL Server registradas; escribe una línea de encabezado y "
                   "las filas, separadas por tabuladores. Solo lectura salvo con --escribir",
                   "",
                   {}}) {}

    void declare(CLI::App& command) override {
        command.add_option("SENTENCIA", o_.statement, "la sentencia a ejecutar");
        command.add_flag("--csv", o_.csv, "separar los valores con comas en vez de tabuladores");
        command.add_flag(host::option_names("--escribir"), o_.write,
                         "permitir sentencias que cambian la base de datos (rechazadas sin ella)");
    }

    // Runs no process of the libraries: only the statements, and their rows on stdout.
    bool standalone() const override { return true; }

    int run(host::Session& s) override {
        if (rt::is_server_database(s.options.db)) {
            s.output.error("sql: solo sobre un archivo de base de datos; en el servidor, psql");
            return 2;
        }
        o_.db = s.options.db;
        if (o_.write && !may_write(s)) return 1;
        return run_sql(o_, s.in, s.output.results(), s.output.err());
    }

  private:
    // A statement that changes the database may change anything, the rights among it: only
    // the system user who administers the rights gives them (--usuario names nobody here).
    bool may_write(host::Session& s) const {
        const std::string user = host::system_user();
        std::string why;
        if (user.empty()) {
            why = "el sistema no da el nombre del usuario que ejecuta nomina";
        } else if (std::error_code ec; !std::filesystem::is_regular_file(o_.db, ec)) {
            return true;  // the statements' own opening says why
        } else if (rt::Connection& c = rt::process_connection(); !c.open(o_.db)) {
            why = "no se pudieron leer los derechos de " + o_.db + ": " + rt::driver_message();
        } else {
            const bool administers =
                O_VERIFI(user, host::kRightsApplication, host::kRightsAdministration);
            const bool unread =
                rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound;
            if (unread) why = "no se pudieron leer los derechos: " + rt::driver_message();
            c.close();
            if (administers) return true;
            if (!unread)
                why = "el usuario del sistema " + user + " no administra los derechos (" +
                      host::kRightsAdministration + " en " + host::kRightsApplication + ", rol " +
                      data::kAdministratorRole + ")";
        }
        s.output.error("sql --escribir: " + why +
                       ": las sentencias que cambian la base de datos son solo de un "
                       "administrador de los derechos; no se ejecutó ninguna");
        return false;
    }

    SqlOptions o_;
};

const host::Registration<Sql> registered_commands_sql;

}  // namespace
