#include "data/procedures.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "data/dialect.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/postgres.h"
#include "runtime/run_ahead.h"
#include "runtime/sql.h"
#include "runtime/statement_hook.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace data {

namespace {

bool letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string upper_ascii(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return u;
}

// The first word of a statement, upper-cased, and where it ends.
std::string first_word(std::string_view s, std::size_t& end) {
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && letter(s[j])) ++j;
    end = j;
    return upper_ascii(s.substr(i, j - i));
}

// Whether the first word of a statement is `upper_word` (written in any case), and where it ends.
bool first_word_is(std::string_view s, std::string_view upper_word, std::size_t& end) {
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && letter(s[j])) ++j;
    end = j;
    if (j - i != upper_word.size()) return false;
    for (std::size_t k = 0; k < upper_word.size(); ++k) {
        char c = s[i + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper_word[k]) return false;
    }
    return true;
}

struct Reader {
    std::string_view s;
    std::size_t i = 0;
    void blanks() {
        while (i < s.size() && blank(s[i])) ++i;
    }
    bool at_end() const { return i >= s.size(); }
    // An identifier; empty when none starts here.
    std::string identifier() {
        if (i >= s.size() || !letter(s[i])) return {};
        const std::size_t start = i;
        while (i < s.size() && (letter(s[i]) || digit(s[i]))) ++i;
        return std::string(s.substr(start, i - start));
    }
    // One argument: a text literal, a number, or nothing (before "," or the end).
    bool argument(std::string& value, bool& numeric, bool& empty) {
        blanks();
        numeric = false;
        empty = false;
        value.clear();
        if (i < s.size() && s[i] == '\'') {
            ++i;
            while (true) {
                if (i >= s.size()) return false;
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            return true;
        }
        const std::size_t start = i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        bool digits = false;
        while (i < s.size() && digit(s[i])) {
            ++i;
            digits = true;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && digit(s[i])) {
                ++i;
                digits = true;
            }
        }
        if (digits) {
            value = std::string(s.substr(start, i - start));
            numeric = true;
            return true;
        }
        if (i != start) return false;
        empty = true;
        return true;
    }
};

std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Procedure>& registry() {
    static std::map<std::string, Procedure> r;
    return r;
}

// The work table the procedures' statements go through.
class ProcedureWork : public rt::Table {
  public:
    rt::String<8000> C1;
    ProcedureWork() : rt::Table("PROCEDIMIENTO_TRABAJO") {
        mark_work_table();
        bind("C1", C1);
    }
};
thread_local ProcedureWork g_work;
// The server's own CALL, sent by this layer, goes to the engine as it is.
thread_local bool g_sending_call = false;

// The value of an argument in a statement: a text literal, or the number as written.
std::string value_literal(const ProcedureCall& call, std::size_t n) {
    if (n >= call.arguments.size()) return "NULL";
    if (call.numeric[n]) return call.arguments[n];
    return quoted_text(call.arguments[n]);
}

// The body's statements with ?1 .. ?n taken by the arguments' values.
std::string bound(std::string_view body, const ProcedureCall& call) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '?' && i + 1 < body.size() && digit(body[i + 1])) {
            std::size_t j = i + 1;
            std::size_t n = 0;
            while (j < body.size() && digit(body[j]))
                n = n * 10 + static_cast<std::size_t>(body[j++] - '0');
            out += value_literal(call, n - 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Statements of a body, split at ";" outside quotes.
std::vector<std::string> statements_of(std::string_view body) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : body) {
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) {
            if (!rt::trim(cur).empty()) out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!rt::trim(cur).empty()) out.push_back(cur);
    return out;
}

bool fail(const std::string& why) {
    rt::set_error(rt::kBadStatement, why);
    return false;
}

// What a run keeps of the procedures it called (see ProcedureRun).
struct KeptStatement {
    std::string text;             // as written in the body, ?1 .. ?n included
    std::string adapted;          // as the engine is sent it
    bool bound = false;           // run prepared, its arguments bound as values
    std::vector<int> parameters;  // the ?n it names, each once
    // The connection's statement of `adapted` the last call leased, taken again without
    // looking the text up while the connection still keeps it (see Table::lease).
    rt::PreparedStatement* ps = nullptr;
    unsigned long long serial = 0, generation = 0;
};
struct KeptBody {
    long parameters = 0;
    std::vector<KeptStatement> statements;
    // One statement that SQLite undoes by itself when it fails part way: no conflict clause
    // that keeps the rows written before the failure (FAIL), no trigger in the database that
    // could raise one. Inside a transaction its call needs no savepoint of its own.
    bool undoes_itself = false;
};
struct KeptProcedures {
    int runs = 0;                            // ProcedureRun scopes open on the thread
    unsigned long long serial = 0;           // the connection's opening they were read on
    std::map<std::string, KeptBody> bodies;  // SQLite, by upper-cased name
    std::map<std::string, bool> on_server;   // a server's procedures known to exist
};
thread_local KeptProcedures g_kept;

// What is kept for this connection, or null outside a run.
KeptProcedures* kept_for(rt::Connection& c) {
    if (g_kept.runs == 0) return nullptr;
    if (g_kept.serial != c.serial()) {
        g_kept.bodies.clear();
        g_kept.on_server.clear();
        g_kept.serial = c.serial();
    }
    return &g_kept;
}

// The ?n a statement names outside quotes, each once, in order of first use.
std::vector<int> parameters_of(std::string_view text) {
    std::vector<int> out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') quoted = !quoted;
        if (quoted || c != '?' || i + 1 >= text.size() || !digit(text[i + 1])) continue;
        std::size_t j = i + 1;
        int n = 0;
        while (j < text.size() && digit(text[j]) && n < 100000) n = n * 10 + (text[j++] - '0');
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
        i = j - 1;
    }
    return out;
}

// A statement of a body that runs prepared with its arguments bound: one that reads or
// changes rows and that the statement hook would send as it is.
bool runs_bound(std::string_view text) {
    std::size_t end = 0;
    const std::string word = first_word(text, end);
    if (word != "INSERT" && word != "UPDATE" && word != "DELETE" && word != "SELECT" &&
        word != "WITH" && word != "REPLACE") {
        return false;
    }
    return upper_ascii(text).find("(NOLOCK)") == std::string::npos;
}

bool read_body(const ProcedureCall& call, KeptBody& out) {
    rt::OpenedHere open(g_work);
    if (!g_work.send_sql("SELECT CUERPO FROM PROCEDIMIENTO WHERE UPPER(NOMBRE) = " +
                         quoted_text(upper_ascii(call.name)))) {
        return false;
    }
    if (!g_work.next()) return fail("No existe el procedimiento " + call.name);
    const std::string body = g_work.C1.str();
    if (!g_work.send_sql("SELECT PARAMETROS FROM PROCEDIMIENTO WHERE UPPER(NOMBRE) = " +
                         quoted_text(upper_ascii(call.name))) ||
        !g_work.next()) {
        return false;
    }
    out.parameters = static_cast<long>(rt::to_number(g_work.C1.clip()));
    out.statements.clear();
    for (std::string& st : statements_of(body)) {
        KeptStatement k;
        k.bound = runs_bound(st);
        if (k.bound) {
            k.adapted = rt::adapt_statement(st, false);
            k.parameters = parameters_of(k.adapted);
        }
        k.text = std::move(st);
        out.statements.push_back(std::move(k));
    }
    return true;
}

// Whether a body read for a run undoes itself (see KeptBody); a database whose triggers
// cannot be counted is taken to have some.
bool undoes_itself(const KeptBody& body) {
    if (body.statements.size() != 1 || !body.statements.front().bound) return false;
    if (upper_ascii(body.statements.front().text).find("FAIL") != std::string::npos) return false;
    rt::OpenedHere open(g_work);
    return g_work.send_sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'") &&
           g_work.next() && rt::to_number(g_work.C1.clip()) == 0;
}

// Binds argument n (1-based) as the value its literal would give: a text, an integer or a
// real number as the engine reads the number written; a missing one is NULL.
void bind_argument(rt::Statement& st, int n, const ProcedureCall& call) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (n < 1 || i >= call.arguments.size()) {
        st.bind_null(n);
        return;
    }
    const std::string& v = call.arguments[i];
    if (!call.numeric[i]) {
        st.bind_text(n, v);
        return;
    }
    if (v.find('.') == std::string::npos) {
        errno = 0;
        char* end = nullptr;
        const long long whole = std::strtoll(v.c_str(), &end, 10);
        if (errno == 0 && end != nullptr && *end == '\0') {
            st.bind_int(n, whole);
            return;
        }
    }
    st.bind_double(n, std::strtod(v.c_str(), nullptr));
}

// Steps a bound statement to its end, its rows (if any) left unread; the error set when it
// fails. The statement goes back to the connection either way.
bool run_to_end(rt::PreparedStatement* ps, rt::Connection& c) {
    int rc = 0;
    while ((rc = ps->st.step()) == rt::kStepRow) {
    }
    if (rc != rt::kStepDone) {
        rt::set_error((rc & 0xff) == rt::kStepConstraint ? rt::kDuplicateKey : rt::kBadStatement,
                      c.error_message());
    }
    c.release(ps);
    return rc == rt::kStepDone;
}

// The prepared statement of a kept statement: the one its last call leased while it is still
// the connection's kept statement of the text (the same opening, none finalized since) and
// free; otherwise as acquire() gives it.
rt::PreparedStatement* lease_kept(KeptStatement& k, rt::Connection& c, bool* empty) {
    if (k.ps && k.serial == c.serial() && k.generation == c.statements_generation() &&
        !k.ps->in_use) {
        k.ps->in_use = true;
        return k.ps;
    }
    rt::PreparedStatement* ps = c.acquire(k.adapted, empty);
    k.ps = ps && ps->cached ? ps : nullptr;
    k.serial = c.serial();
    k.generation = c.statements_generation();
    return ps;
}

// One statement of a body, prepared once on the connection, its arguments bound.
bool run_kept_statement(KeptStatement& k, const ProcedureCall& call, rt::Connection& c) {
    bool empty = false;
    c.count_statement();
    rt::PreparedStatement* ps = lease_kept(k, c, &empty);
    if (!ps) return empty;
    if (ps->several) {
        c.release(ps);
        return fail("one statement at a time: the text holds a second statement after the first");
    }
    for (int n : k.parameters) bind_argument(ps->st, n, call);
    return run_to_end(ps, c);
}

bool run_sqlite(const ProcedureCall& call, rt::Connection& c) {
    if (!c.table_exists("PROCEDIMIENTO")) return fail("No existe el procedimiento " + call.name);
    KeptProcedures* kept = kept_for(c);
    KeptBody fresh;
    KeptBody* body = &fresh;
    if (kept) {
        const std::string key = upper_ascii(call.name);
        auto it = kept->bodies.find(key);
        if (it == kept->bodies.end()) {
            if (!read_body(call, fresh)) return false;
            fresh.undoes_itself = undoes_itself(fresh);
            it = kept->bodies.emplace(key, std::move(fresh)).first;
        }
        body = &it->second;
    } else if (!read_body(call, fresh)) {
        return false;
    }
    if (body->parameters != static_cast<long>(call.arguments.size())) {
        return fail("El procedimiento " + call.name + " recibe " +
                    std::to_string(body->parameters) + " argumentos, no " +
                    std::to_string(call.arguments.size()));
    }
    if (kept && body->undoes_itself && c.in_transaction()) {
        if (run_kept_statement(body->statements.front(), call, c)) return true;
        return fail(rt::driver_message());
    }
    rt::Transaction t(c);
    if (!t.active()) return false;
    rt::OpenedHere open(g_work);
    for (KeptStatement& st : body->statements) {
        const bool ok = kept && st.bound ? run_kept_statement(st, call, c)
                                         : g_work.send_sql(bound(st.text, call));
        if (!ok) {
            const std::string why = rt::driver_message();
            t.rollback();
            return fail(why);
        }
    }
    return t.commit();
}

// The server's CALL of a run: its arguments as parameters, a number typed as its literal
// would be, so that the call is prepared once for every call of the same form.
std::string prepared_call(const ProcedureCall& call) {
    std::string sql = "CALL " + call.name + "(";
    for (std::size_t n = 0; n < call.arguments.size(); ++n) {
        if (n > 0) sql += ", ";
        sql += "?" + std::to_string(n + 1);
        if (!call.numeric[n]) continue;
        const std::string& v = call.arguments[n];
        if (v.find('.') != std::string::npos) {
            sql += "::numeric";
            continue;
        }
        errno = 0;
        char* end = nullptr;
        const long long whole = std::strtoll(v.c_str(), &end, 10);
        if (errno != 0 || end == nullptr || *end != '\0') {
            sql += "::numeric";
        } else if (whole >= -2147483648LL && whole <= 2147483647LL) {
            sql += "::integer";
        } else {
            sql += "::bigint";
        }
    }
    return sql + ")";
}

bool run_prepared_call(const ProcedureCall& call, rt::Connection& c) {
    bool empty = false;
    c.count_statement();
    rt::PreparedStatement* ps = c.acquire(prepared_call(call), &empty);
    if (!ps) return false;
    for (std::size_t n = 0; n < call.arguments.size(); ++n)
        ps->st.bind_text(static_cast<int>(n + 1), call.arguments[n]);
    return run_to_end(ps, c);
}

bool run_postgres(const ProcedureCall& call, rt::Connection& c) {
    KeptProcedures* kept = kept_for(c);
    const std::string key = rt::lower(call.name);
    if (!kept || kept->on_server.count(key) == 0) {
        rt::OpenedHere open(g_work);
        if (!g_work.send_sql("SELECT COUNT(*) FROM pg_proc WHERE proname = " + quoted_text(key) +
                             " AND prokind = 'p'") ||
            !g_work.next()) {
            return false;
        }
        if (rt::to_number(g_work.C1.clip()) < 1)
            return fail("No existe el procedimiento " + call.name);
        if (kept) kept->on_server[key] = true;
    }
    if (kept) return run_prepared_call(call, c);
    rt::OpenedHere open(g_work);
    std::string sql = "CALL " + call.name + "(";
    for (std::size_t n = 0; n < call.arguments.size(); ++n) {
        if (n > 0) sql += ", ";
        sql += value_literal(call, n);
    }
    sql += ")";
    g_sending_call = true;
    const bool ok = g_work.send_sql(sql);
    g_sending_call = false;
    return ok;
}

// Where "(NOLOCK)" first appears in a text, in any case of its letters.
std::size_t find_nolock(std::string_view s) {
    constexpr std::string_view hint = "(NOLOCK)";
    for (std::size_t at = s.find('('); at != std::string_view::npos && s.size() - at >= hint.size();
         at = s.find('(', at + 1)) {
        std::size_t k = 1;
        while (k < hint.size()) {
            char c = s[at + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != hint[k]) break;
            ++k;
        }
        if (k == hint.size()) return at;
    }
    return std::string_view::npos;
}

// The hook of every table's statements.
// Every text is looked at in place: only one to change is copied.
std::optional<bool> statement_hook(rt::Table&, std::string_view given,
                                   std::optional<std::string>& rewritten) {
    if (g_sending_call) return std::nullopt;
    std::size_t end = 0;
    // Only a text whose first word is EXEC or CALL is a procedure's call.
    if (first_word_is(given, "EXEC", end) || first_word_is(given, "CALL", end)) {
        std::string why;
        std::optional<ProcedureCall> call = read_procedure_call(given, why);
        if (call) return run_procedure_call(*call);
        if (!why.empty()) {
            rt::set_error(rt::kBadStatement, why);
            return false;
        }
    }
    // "(Nolock)" is a hint of one engine only.
    if (std::size_t at = find_nolock(given); at != std::string_view::npos) {
        std::string sql(given);
        for (; at != std::string::npos; at = find_nolock(sql)) sql.erase(at, 8);
        rewritten = std::move(sql);
    }
    const std::string_view sql = rewritten ? std::string_view(*rewritten) : given;
    if (first_word_is(sql, "TRUNCATE", end)) {
        Reader r{sql, end};
        r.blanks();
        const std::string table_word = upper_ascii(r.identifier());
        r.blanks();
        const std::string table = r.identifier();
        r.blanks();
        if (table_word == "TABLE" && !table.empty() && (r.at_end() || r.s[r.i] == ';') &&
            !rt::thread_connection().postgres()) {
            rewritten = "DELETE FROM " + table;
        }
    }
    return std::nullopt;
}

const bool installed = [] {
    rt::set_statement_hook(&statement_hook);
    return true;
}();

}  // namespace

bool is_procedure_name(std::string_view name) {
    Reader r{name};
    if (r.identifier().empty()) return false;
    if (r.at_end()) return true;
    if (name[r.i] != '.') return false;
    ++r.i;
    if (r.identifier().empty()) return false;
    return r.at_end();
}

std::optional<ProcedureCall> read_procedure_call(std::string_view statement, std::string& why) {
    why.clear();
    (void)installed;
    std::size_t end = 0;
    const std::string word = first_word(statement, end);
    if (word != "EXEC" && word != "CALL") return std::nullopt;
    auto invalid = [&]() -> std::optional<ProcedureCall> {
        why = "Llamada a procedimiento no válida: " + std::string(statement);
        return std::nullopt;
    };
    if (end < statement.size() && !blank(statement[end])) return invalid();
    Reader r{statement, end};
    r.blanks();
    ProcedureCall call;
    call.statement = std::string(statement);
    std::string name = r.identifier();
    if (name.empty()) return invalid();
    if (!r.at_end() && statement[r.i] == '.') {
        ++r.i;
        name = r.identifier();
        if (name.empty()) return invalid();
    }
    call.name = name;
    const bool parens = word == "CALL";
    r.blanks();
    if (parens) {
        if (r.at_end() || statement[r.i] != '(') return invalid();
        ++r.i;
    }
    r.blanks();
    const bool none = parens ? (!r.at_end() && statement[r.i] == ')') : r.at_end();
    if (!none) {
        while (true) {
            std::string v;
            bool numeric = false, empty = false;
            if (!r.argument(v, numeric, empty)) return invalid();
            call.arguments.push_back(v);
            call.numeric.push_back(numeric);
            r.blanks();
            if (!r.at_end() && statement[r.i] == ',') {
                ++r.i;
                continue;
            }
            break;
        }
    }
    if (parens) {
        if (r.at_end() || statement[r.i] != ')') return invalid();
        ++r.i;
    }
    r.blanks();
    if (!r.at_end() && statement[r.i] == ';') ++r.i;
    r.blanks();
    if (!r.at_end()) return invalid();
    return call;
}

void register_procedure(std::string_view name, Procedure p) {
    std::lock_guard<std::mutex> hold(registry_mutex());
    registry()[upper_ascii(name)] = std::move(p);
}

void unregister_procedures() {
    std::lock_guard<std::mutex> hold(registry_mutex());
    registry().clear();
}

ProcedureRun::ProcedureRun() {
    ++g_kept.runs;
}

ProcedureRun::~ProcedureRun() {
    if (--g_kept.runs > 0) return;
    g_kept.bodies.clear();
    g_kept.on_server.clear();
    g_kept.serial = 0;
}

namespace {
// The call to hold ahead on this thread (see hold_next_call), and whether one took it.
thread_local std::function<void(bool)> g_call_ahead;
thread_local bool g_call_held = false;
}  // namespace

void hold_next_call(std::function<void(bool ok)> done) {
    g_call_ahead = std::move(done);
    g_call_held = false;
}

bool end_call_hold() {
    const bool held = g_call_held;
    g_call_ahead = nullptr;
    g_call_held = false;
    return held;
}

bool run_procedure_call(const ProcedureCall& call) {
    Procedure p;
    {
        std::lock_guard<std::mutex> hold(registry_mutex());
        auto it = registry().find(upper_ascii(call.name));
        if (it != registry().end()) p = it->second;
    }
    if (p) {
        const std::string error = p(call);
        if (!error.empty()) return fail(error);
        rt::clear_error();
        return true;
    }
    rt::Connection& c = rt::thread_connection();
    if (!c.is_open()) return fail("no database is open");
    if (c.postgres() && g_call_ahead) {
        // Only the call's own run is held: the lookups before it are reads.
        std::function<void(bool)> done = std::move(g_call_ahead);
        g_call_ahead = nullptr;
        rt::hold_next_run([done](bool ok) {
            if (ok) rt::clear_error();
            done(ok);
        });
        const bool ok = run_postgres(call, c);
        g_call_held = rt::end_hold();
        if (ok) rt::clear_error();
        return ok;
    }
    const bool ok = c.postgres() ? run_postgres(call, c) : run_sqlite(call, c);
    if (ok) rt::clear_error();
    return ok;
}

}  // namespace data
