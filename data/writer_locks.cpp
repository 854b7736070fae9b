/*
 * Keeps the payroll's writing runs apart and says in Spanish who is in the way. The `*_units`
 * builders make asks, each a scope and a query of its units; `WriterLocks::take` turns a month's
 * payroll into one ask per period, then takes a `RunLock` per scope, all or none, noting the
 * scopes in a list of the thread so that a nested take skips what it already holds.
 * `WholeRunTransaction` serialises runs that write an SQLite file in one transaction: registration
 * first, then a byte of the lock file, then the transaction. `database_holder_words` reads that
 * registration back, and the word tables turn scope and process codes into sentences.
 */
#include "data/writer_locks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lock_words.h"
#include "runtime/errors.h"
#include "runtime/period_words.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace data {

namespace {

// The scope a run that writes in one transaction registers under: this before its own.
constexpr const char* kDatabaseWriter = "BD ";

// The scopes the calling thread's writer locks hold, one entry per holding.
thread_local std::vector<std::string> t_held_scopes;

// Compares the scope's exact text, so a reading scope and the scope it reads count as two
// different holdings.
bool thread_holds(const std::string& scope) {
    return std::find(t_held_scopes.begin(), t_held_scopes.end(), scope) != t_held_scopes.end();
}

// The cast keeps bytes above 127, as in accented UTF-8 text, within the range std::tolower
// accepts; a negative char there is undefined behaviour.
std::string lower_ascii(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// "la liquidación de nómina", "el cierre del consolidado ...": the article of the first word.
std::string article_of(const std::string& words) {
    // Only the start of the words is tested. A masculine entry added to the table of process_words
    // must begin with one of these, or it is announced with "la".
    for (const char* masculine : {"cierre", "informe", "ajuste", "archivo"})
        if (words.rfind(masculine, 0) == 0) return "el ";
    return "la ";
}

}  // namespace

// The query reads no table: it yields a single row whose UNIDAD is the company itself, so the lock
// has one unit.
LockAsk company_units(const std::string& scope, const std::string& company) {
    return {scope, "SELECT " + rt::sql_text_literal(company) + " AS UNIDAD", {}};
}

// `employees` is SQL, not a value: it goes as it stands after WHERE, so it must be a complete
// condition on EMP with its literals already quoted. Empty text leaves a statement that does not
// parse.
LockAsk employee_units(const std::string& scope, const std::string& employees) {
    return {scope, "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE " + employees, {}};
}

LockAsk one_unit(const std::string& scope, const std::string& unit) {
    return {scope, "SELECT " + rt::sql_text_literal(unit) + " AS UNIDAD", {}};
}

// The scope given here serves only to name the month in a failure; expand_month_payrolls replaces
// it with one scope per period. The month needs two digits: "2027-01" has the seven characters
// that mark an ask for expansion, while "2027-1" has six and would pass through as an ordinary
// ask.
LockAsk month_payroll_units(const std::string& year, const std::string& month,
                            const std::string& employees) {
    LockAsk ask = employee_units("la nómina de " + year + "-" + month, employees);
    ask.payroll_month = year + "-" + month;
    return ask;
}

namespace {

// The asks with each ask of a month's payroll put as one ask per payroll period of the month
// in the calendar (none when the month has none). False, with `why`, when the calendar
// cannot be read.
bool expand_month_payrolls(const std::vector<LockAsk>& asks, std::vector<LockAsk>& out,
                           std::string& scope, std::string& why) {
    for (const LockAsk& ask : asks) {
        if (ask.payroll_month.size() != 7) {
            out.push_back(ask);
            continue;
        }
        // Set before the calendar is read, so that a failure can be told with the month's name;
        // `take` clears it again when the expansion succeeds.
        scope = ask.scope;
        const std::string year = ask.payroll_month.substr(0, 4);
        const std::string month = ask.payroll_month.substr(5, 2);
        rt::Connection& c = rt::thread_connection();
        rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(
            "SELECT DISTINCT TIPO_NOM, CLASE_NOM, PERIODO FROM CPR WHERE ANO = ?1 AND MES = ?2 "
            "ORDER BY TIPO_NOM, CLASE_NOM, PERIODO",
            c.postgres()));
        if (!ps) {
            why = c.error_message();
            return false;
        }
        ps->st.bind_text(1, year);
        ps->st.bind_text(2, month);
        int rc;
        while ((rc = ps->st.step()) == rt::kStepRow) {
            // The copy keeps the employees' query and changes only the scope, so a month with two
            // periods gives two asks over the same employees. They are reading scopes, distinct
            // from the ones built by payroll_scope alone.
            LockAsk period = ask;
            period.payroll_month.clear();
            period.scope = reading_scope(payroll_scope(rt::clip(ps->st.column_text(0)),
                                                       rt::clip(ps->st.column_text(1)), year, month,
                                                       rt::clip(ps->st.column_text(2))));
            out.push_back(std::move(period));
        }
        // The loop ends at the last row or on an error, and only kStepDone proves the list
        // complete. Any other code fails the expansion, so a run does not start with just some of
        // the month's periods locked. The statement is released on both paths.
        if (rc != rt::kStepDone) why = c.error_message();
        c.release(ps);
        if (rc != rt::kStepDone) return false;
    }
    return true;
}

}  // namespace

WriterLocks::~WriterLocks() {
    release();
}

// Takes the asks in order and stops at the first one not taken. What an earlier take held is
// released first, so one object never carries two sets of locks; the refusal's fields are reset
// with it and describe the last call only.
WriterLocks::Outcome WriterLocks::take(const std::string& process,
                                       const std::vector<LockAsk>& asks) {
    release();
    holder_ = RunLockHolder{};
    scope_.clear();
    why_.clear();
    held_ = database_held_ = false;
    std::vector<LockAsk> wanted;
    if (!expand_month_payrolls(asks, wanted, scope_, why_)) return Outcome::Failed;
    scope_.clear();
    for (const LockAsk& ask : wanted) {
        // A scope this thread already holds, through an outer WriterLocks or an earlier ask of
        // this list, would otherwise be met as someone else's. It is not added to `scopes_`, so
        // releasing this object leaves the outer holding in place.
        if (thread_holds(ask.scope)) continue;
        auto lock = std::make_unique<RunLock>();
        const Outcome got = lock->take_units(rt::thread_connection(), process, ask.scope,
                                             WEP.USUARIO.clip(), ask.units);
        if (got != Outcome::Taken) {
            scope_ = ask.scope;
            holder_ = lock->holder();
            why_ = lock->why();
            held_ = got == Outcome::Held;
            // The database itself held by a run that writes in one transaction: a refusal by
            // that run, named in the words the failure carries.
            if (!held_ && why_.find(kDatabaseHeld) != std::string::npos) {
                // Drops whatever comes before the kDatabaseHeld marker, because refusal() puts its
                // own opening, "... no puede empezar: ", in front.
                why_ = why_.substr(why_.find(kDatabaseHeld));
                database_held_ = true;
            }
            // The codes the office is not shown, for the administrator.
            if (held_)
                rt::append_trace_line("bloqueo de " + rt::clip(process) + " rehusado: " + scope_ +
                                      " lo tiene " + rt::clip(holder_.process) + " (" +
                                      holder_text(holder_) + ", proceso " +
                                      std::to_string(holder_.pid) + ")");
            // Gives back the locks taken for earlier asks: if the third of three is refused, the
            // first two are freed too. The scope, holder and reason stay for refusal().
            release();
            return got;
        }
        locks_.push_back(std::move(lock));
        scopes_.push_back(ask.scope);
        t_held_scopes.push_back(ask.scope);
    }
    return Outcome::Taken;
}

// Empty when the last take succeeded or failed without a scope. For a scope "Autoliquidación C1
// 2027-01" held by a run of "beno2:liquidar" with no user or start known, it reads "la
// autoliquidación de enero de 2027, la tiene otra persona en la autoliquidación; espere a que
// termine".
std::string WriterLocks::refusal() const {
    if (scope_.empty()) return {};
    const ScopeWords what = scope_words(scope_);
    if (database_held_) return what.words + " no puede empezar: " + why_;
    if (!held_) return "no se pudo tomar el bloqueo de " + what.words + ": " + why_;
    return what.words + ", " + what.pronoun + " tiene " + holder_words(holder_) +
           waiting_words(holder_);
}

// Continues a sentence, hence the leading punctuation. A holder stopped at a question will not
// finish by itself, so the text names who must answer it; a blank user becomes "otra persona".
std::string waiting_words(const RunLockHolder& h) {
    if (!h.asking) return "; espere a que termine";
    const std::string who = rt::trim(h.user).empty() ? "otra persona" : rt::trim(h.user);
    return ", y su ventana espera que " + who +
           " responda una pregunta; espere a que la responda y el proceso termine";
}

// The same advice as waiting_words, as a clause that stands without leading punctuation.
std::string wait_advice(const RunLockHolder& h) {
    if (!h.asking) return "espere a que termine";
    const std::string who = rt::trim(h.user).empty() ? "otra persona" : rt::trim(h.user);
    return "espere a que " + who + " responda y el proceso termine";
}

std::string holder_words(const RunLockHolder& h) {
    const std::string who = rt::trim(h.user).empty() ? "otra persona" : rt::trim(h.user);
    const std::string since = since_words(h.started);
    return who + " en " + process_named(h.process) + (since.empty() ? std::string() : " " + since);
}

// Must run on the thread that took the locks: the list of held scopes is the thread's own, and
// from another thread the entries would stay and make later takes there skip those scopes. One
// entry is erased per scope, not all equal ones. Calling it twice does nothing more, since both
// lists are emptied.
void WriterLocks::release() {
    for (auto& lock : locks_) lock->release();
    locks_.clear();
    for (const std::string& s : scopes_) {
        const auto it = std::find(t_held_scopes.begin(), t_held_scopes.end(), s);
        if (it != t_held_scopes.end()) t_held_scopes.erase(it);
    }
    scopes_.clear();
}

// Returns 0 with `lock` still held, for the caller to keep while it works; 4 when the month's run
// is under way; 5 when the lock or the state cannot be read; 1 when an earlier run left employees
// unfinished. On a result other than 0, `why` carries the sentence to show.
int hold_month_records(MonthRecordsLock& lock, const std::string& process, const std::string& what,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why) {
    why.clear();
    const auto outcome = lock.take(rt::thread_connection(), MonthRecordsLock::Side::Reader, process,
                                   year, month, WEP.USUARIO.clip());
    if (outcome == RunLock::Outcome::Held) {
        const RunLockHolder& h = lock.holder();
        why = what + " no se hace mientras la autoliquidación de " + year + "/" + month +
              " está en curso" + (h.process.empty() ? std::string() : " (" + holder_text(h) + ")") +
              "; espere a que termine";
        return 4;
    }
    if (outcome == RunLock::Outcome::Failed) {
        why = "no se pudo tomar el bloqueo de los registros de autoliquidación de " + year + "/" +
              month + ": " + lock.why();
        return 5;
    }
    // Counted only once the lock is taken, so a run in progress is reported as such and not as one
    // left half done. A negative count means the read failed.
    const long unfinished = lock.unfinished(calendar);
    if (unfinished < 0) {
        why = "no se pudo leer el estado de la autoliquidación de " + year + "/" + month + ": " +
              lock.why();
        lock.release();
        return 5;
    }
    if (unfinished > 0) {
        why = "la autoliquidación de " + year + "/" + month + " no terminó: ejecútela de nuevo (" +
              std::to_string(unfinished) +
              (unfinished == 1 ? " empleado quedó" : " empleados quedaron") + " a medias; " + what +
              " no se hace)";
        lock.release();
        return 1;
    }
    return 0;
}

namespace {

// "2027-01" as "enero de 2027", "2027-01-31" as "31/01/2027", and a payroll period
// "01/01 2027-01-2" as "la nómina de enero de 2027, 2.ª quincena", inside a scope's text.
std::string dated_words(const std::string& text) {
    // The three patterns run from the longest form to the shortest. The month pattern would also
    // match the "2027-01" inside "2027-01-31" or "2027-01-2" and leave the tail behind, so payroll
    // periods and full days must be replaced before it.
    static const std::regex payroll(
        "\\b[0-9A-Za-z]+/[0-9A-Za-z]+ ([0-9]{4})-([0-9]{1,2})-([0-9]+)\\b");
    static const std::regex day("\\b([0-9]{4})-([0-9]{2})-([0-9]{2})\\b");
    static const std::regex month("\\b([0-9]{4})-([0-9]{1,2})\\b");
    std::string t;
    std::string rest = text;
    std::smatch m;
    while (std::regex_search(rest, m, payroll)) {
        t += m.prefix().str() + "la nómina de " +
             rt::period_words(m[1].str(), m[2].str(), m[3].str());
        // The match points into `rest`, so its prefix and groups have to be read before `rest` is
        // replaced here.
        rest = m.suffix();
    }
    t += rest;
    t = std::regex_replace(t, day, "$3/$2/$1");
    rest = t;
    t.clear();
    while (std::regex_search(rest, m, month)) {
        t += m.prefix().str() + rt::month_words(m[1].str(), m[2].str());
        rest = m.suffix();
    }
    return t + rest;
}

}  // namespace

// Gives the words and the pronoun that agrees with them in "..., la tiene ...". A scope of no
// known kind comes back between « », and database_holder_words tests for that opening mark, so the
// two must change together.
ScopeWords scope_words(const std::string& scope) {
    // What a reader holds is said as what it reads.
    if (read_scope(scope) != scope) return scope_words(read_scope(scope));
    // Each kind of scope the writing processes take, "Label COMPANY rest", in words; the
    // company is the one the person works in, left out.
    static const struct {
        const char* label;
        const char* words;
        const char* pronoun;
    } kKinds[] = {
        {"Contabilización de novedades ", "la contabilización de novedades de", "la"},
        {"Contabilización de ajustes ", "la contabilización de ajustes de", "la"},
        {"Contabilización de cheques y transferencias ",
         "la contabilización de cheques y transferencias de", "la"},
        {"Contabilización de Provisiones ", "la contabilización de provisiones de", "la"},
        {"Contabilización de Parafiscales ", "la contabilización de parafiscales de", "la"},
        {"Contabilización de liquidaciones ", "la contabilización de liquidaciones del", "la"},
        {"Contabilización del PILA ", "la contabilización de la PILA de", "la"},
        {"Contabilización ", "la contabilización de la nómina de", "la"},
        {"Pagos de la nómina ", "los pagos de", "los"},
        {"Cierre de Consolidado Vacaciones ", "el cierre del consolidado de vacaciones de", "lo"},
        {"Exportación contable ", "la exportación contable", "la"},
        {"Exportación especial ", "la exportación contable especial", "la"},
        {"Autoliquidación ", "la autoliquidación de", "la"},
    };
    // The first label that starts the scope wins, so the bare "Contabilización " has to stay after
    // the longer labels that begin with it; placed earlier, it would swallow them.
    for (const auto& k : kKinds) {
        const std::string label = k.label;
        if (scope.rfind(label, 0) != 0) continue;
        std::string rest = scope.substr(label.size());
        // Cuts the company, up to the first space: "C1 2027-01" leaves "2027-01", and a company
        // alone leaves nothing.
        const std::size_t cut = rest.find(' ');
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        std::string words = dated_words(rest);
        // Matched after dated_words, when the date already has slashes: "2027-01-31 55" has become
        // "31/01/2027 55" and ends as "31/01/2027 en el comprobante 55".
        static const std::regex voucher("^([0-9/]+) (.+)$");
        std::smatch m;
        if (label == "Contabilización de liquidaciones " && std::regex_match(words, m, voucher))
            words = m[1].str() + (m[2].str() == "(comprobantes de las reglas)"
                                      ? std::string(" con los comprobantes de las reglas")
                                      : " en el comprobante " + m[2].str());
        // "enero de 2027 planilla 7" becomes "enero de 2027 (planilla 7)".
        static const std::regex sheet(" planilla ([0-9]+)$");
        words = std::regex_replace(words, sheet, " (planilla $1)");
        // A month at the end is set off with a comma: "31/01/2027 en febrero de 2027" becomes
        // "31/01/2027, en febrero de 2027". The pattern expects the month's name in lower case
        // without accents.
        static const std::regex posted(" en ([a-z]+ de [0-9]{4})$");
        words = std::regex_replace(words, posted, ", en $1");
        return {std::string(k.words) + (words.empty() ? std::string() : " " + words), k.pronoun};
    }
    if (scope == kSettlementScope) return {"las liquidaciones definitivas", "las"};
    if (scope == kAnyScope) return {"los datos de los empleados", "los"};
    const std::string words = dated_words(scope);
    if (words.rfind("la nómina de ", 0) == 0) return {words, "la"};
    return {"«" + words + "»", "lo"};
}

// Gives the words without an article, or empty text for an unknown process, which the caller must
// replace. The process is lower-cased before the search, so keys added to the table must be in
// lower case.
std::string process_words(const std::string& process) {
    static const struct {
        const char* key;
        const char* words;
    } kKnown[] = {
        {"o_lqd", "liquidación de nómina"},
        {"ldfnw", "liquidación definitiva"},
        {"importar", "importación de datos"},
        {"demla:wiccontmlq", "contabilización de la nómina"},
        {"demla:wiccontlqe", "contabilización de liquidaciones definitivas"},
        {"demla:wiccontmua", "contabilización de la PILA"},
        {"demla:wiccontnvn", "contabilización de novedades"},
        {"demla:wiccontaje", "contabilización de ajustes"},
        {"demla:wiccontchq", "contabilización de cheques y transferencias"},
        {"demla:wiccontrev_dis_mlq", "reversión y distribución de la nómina"},
        {"tosk:autorizaciones", "autorización de pagos"},
        {"tosk:winrptautoriza", "informe de pagos autorizados"},
        {"demla:prvcco_sm", "contabilización de provisiones"},
        {"tosk:ajusprvcco", "ajuste de provisiones"},
        {"demla:winplanomcn", "exportación contable"},
        {"demla:winplano", "exportación contable especial"},
        {"tosk4:wingenmua_17", "generación de la planilla integrada"},
        {"tosk4:winexpmua_17", "archivo plano PILA"},
        {"beno2:liquidar", "autoliquidación"},
        {"beno2:aut053c", "exportación de la autoliquidación"},
        {"beno2:aut505", "generación de los medios magnéticos"},
        {"beno2:aut600", "informe de autoliquidación"},
        {"tosk:wiccierreecse", "cierre del consolidado de vacaciones"},
        {"beno2:aut506", "cierre del período de autoliquidación"},
        {"cierreautoliquidacion", "cierre del período de autoliquidación"},
        {"cierrenomina", "cierre de la nómina"},
        {"nominaelectronica", "nómina electrónica"},
    };
    const std::string key = lower_ascii(rt::clip(process));
    for (const auto& k : kKnown) {
        if (key == k.key) return k.words;
    }
    return {};
}

// "tosk:winrptautoriza" gives "el informe de pagos autorizados"; a process outside the table gives
// "otro proceso".
std::string process_named(const std::string& process) {
    const std::string words = process_words(process);
    return words.empty() ? std::string("otro proceso") : article_of(words) + words;
}

// A run that leaves without a successful commit, by an early return or an exception, has its
// writes undone and its registration freed here.
WholeRunTransaction::~WholeRunTransaction() {
    rollback();
}

// Starts afresh, undoing a transaction still open from before. Each step that fails gives back the
// earlier ones and leaves its reason in `why_`, so false means nothing is held.
bool WholeRunTransaction::begin(const std::string& process, const std::string& scope,
                                rt::Connection& c) {
    rollback();
    why_.clear();
    // Null for PostgreSQL or a closed connection, and empty for an SQLite database in memory; in
    // those cases the registration and the byte are skipped and only the transaction is begun.
    const char* file =
        !c.postgres() && c.handle() ? sqlite3_db_filename(c.handle(), "main") : nullptr;
    // Only a file of SQLite has one writer at a time; a run already inside a transaction
    // took the database's lock before.
    if (file && *file && !c.in_transaction()) {
        // The query's condition is false on purpose: the run registers with no units, just to
        // leave a record of who is writing. The "BD " prefix and the scope share 60 characters, so
        // a scope longer than 57 is cut.
        if (registration_.take_units(
                c, process, std::string(rt::first_chars(std::string(kDatabaseWriter) + scope, 60)),
                WEP.USUARIO.clip(),
                "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE 1 = 0") != RunLock::Outcome::Taken) {
            why_ = registration_.why();
            return false;
        }
        writing_.emplace(std::string(file));
        // An open-file-description lock belongs to this opening of the file, not to the process,
        // so two runs inside one process exclude each other too. The kernel requires l_pid to be
        // 0, which the empty braces ensure. F_OFD_SETLK does not wait: a taken byte is refused at
        // once.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = rt::kWholeRunWriterByte;
        fl.l_len = 1;
        if (fcntl(registration_.lock_file(), F_OFD_SETLK, &fl) != 0) {
            // Saved at once, since the calls that follow may change errno.
            const int err = errno;
            // Another run writes in one transaction (it registered first and holds the byte).
            if (err == EAGAIN || err == EACCES) {
                writing_.reset();
                why_ = rt::busy_database_words(std::string(file));
            } else {
                why_ = std::string("no se pudo bloquear el archivo de bloqueos: ") +
                       rt::system_error_text(err);
            }
            let_go();
            return false;
        }
        byte_ = true;
    }
    t_.emplace(c);
    if (!t_->active()) {
        why_ = "no se pudo comenzar la transacción: " + rt::driver_message();
        t_.reset();
        let_go();
        return false;
    }
    return true;
}

// After a failed commit the transaction, byte and registration are kept, and rollback or the
// destructor must end them. With no transaction begun it returns false and leaves `why_` as it
// was.
bool WholeRunTransaction::commit() {
    const bool ok = t_ && t_->commit();
    if (ok) {
        t_.reset();
        let_go();
    } else if (t_) {
        why_ = "no se pudo confirmar lo escrito: " + rt::driver_message();
    }
    return ok;
}

// The transaction ends before the byte is freed, so the next run does not get its turn while this
// one's writes are still pending. It can be called with nothing begun.
void WholeRunTransaction::rollback() {
    if (t_) t_->rollback();
    t_.reset();
    let_go();
}

// The byte is unlocked while the registration still has the lock file's descriptor, hence before
// its release. Clearing `byte_` makes a second call skip the unlocking.
void WholeRunTransaction::let_go() {
    if (byte_ && registration_.lock_file() >= 0) {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = rt::kWholeRunWriterByte;
        fl.l_len = 1;
        fcntl(registration_.lock_file(), F_OFD_SETLK, &fl);
    }
    byte_ = false;
    registration_.release();
    writing_.reset();
}

namespace {

// True when holder `id`'s byte of the lock file `fd` is held (its process lives).
bool holder_lives(int fd, long id) {
    // F_OFD_GETLK only asks whether the byte could be locked and takes nothing; the kernel answers
    // F_UNLCK when it is free. Locks vanish with the process that held them, so a record left by a
    // dead run is told apart. A failed call counts as not alive.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(id);
    fl.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

}  // namespace

std::string database_holder_words(const std::string& database_file) {
    if (!rt::whole_run_writer_elsewhere(database_file)) return {};
    // Read on a connection of its own: the one that met the database busy may be inside a
    // transaction whose view is older than the holder's record.
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so it has to be closed on that path
    // as well.
    if (sqlite3_open_v2(database_file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        return {};
    }
    // Waits at most 200 ms for a busy table, so that explaining a wait does not become another
    // long one.
    sqlite3_busy_timeout(db, 200);
    const int fd =
        ::open(rt::lock_file_of(database_file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    sqlite3_stmt* st = nullptr;
    RunLockHolder found;
    bool any = false;
    const std::string sql =
        "SELECT CNSBLQ, PROCESO, USUARIO, EQUIPO, PID, INICIO, ALCANCE FROM BLQ WHERE ALCANCE "
        "LIKE '" +
        std::string(kDatabaseWriter) + "%' ORDER BY CNSBLQ";
    if (fd >= 0 && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return t ? rt::clip(reinterpret_cast<const char*>(t)) : std::string();
        };
        // Takes the first record, in CNSBLQ order, whose byte is still held; records of runs that
        // ended without cleaning up are passed over.
        while (!any && sqlite3_step(st) == SQLITE_ROW) {
            if (!holder_lives(fd, static_cast<long>(sqlite3_column_int64(st, 0)))) continue;
            found.process = text(1);
            found.user = text(2);
            found.host = text(3);
            found.pid = static_cast<long>(sqlite3_column_int64(st, 4));
            found.started = text(5);
            // Removes the prefix so that scope_words can recognise the label: "BD Autoliquidación
            // C1 2027-01" gives "Autoliquidación C1 2027-01".
            found.scope = text(6).substr(std::string(kDatabaseWriter).size());
            any = true;
        }
    }
    if (st) sqlite3_finalize(st);
    sqlite3_close_v2(db);
    if (fd >= 0) ::close(fd);
    if (!any) return {};
    rt::append_trace_line("base de datos ocupada por " + found.process + " (" + holder_text(found) +
                          ", proceso " + std::to_string(found.pid) + ")");
    // What it writes in words ("la autoliquidación de enero de 2027"), else its process.
    const ScopeWords what = scope_words(found.scope);
    const std::string who = rt::trim(found.user).empty() ? "otra persona" : rt::trim(found.user);
    std::string doing;
    if (what.words.rfind("«", 0) != 0) {
        doing = what.words;
    } else {
        doing = process_named(found.process);
    }
    const std::string since = since_words(found.started);
    const bool asking = rt::whole_run_writer_asking(database_file);
    // The text must begin with kDatabaseHeld: WriterLocks::take looks for it inside a failure's
    // message to tell a database held by another run from other failures.
    return std::string(kDatabaseHeld) + "la tiene " + who + " en " + doing +
           (since.empty() ? std::string() : " " + since) +
           (asking ? ", y su ventana espera que " + who +
                         " responda una pregunta; espere a que la responda y el proceso termine"
                   : std::string(", que escribe todo de una vez; espere a que termine"));
}

namespace {

// Runs while the program's static objects are initialised and hands the runtime this function,
// which the runtime thus need not name itself. The comma expression only gives the constant a
// value to hold.
const bool g_holder_words_set = (rt::set_busy_holder_words(&database_holder_words), true);

}  // namespace

}  // namespace data
