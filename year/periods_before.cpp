/*
 * Marks the open periods of a payroll's calendar as closed when they end before a named period
 * begins. close_periods_before takes the lock over the payroll's employees and hands over to
 * close_periods_before_held, which finds the named period's first day, looks for earlier periods
 * with movement, lists the open ones and updates them. The listing and the update share one
 * condition, and the rows read must equal the rows changed before the commit. `why` is set on each
 * outcome but Closed, in words meant for the office.
 */
#include "year/periods_before.h"

#include <string>
#include <vector>

#include "data/history_period.h"
#include "data/lock_words.h"
#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/period_words.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace year {

namespace {

// Clipped before it is quoted, so the SQL compares the same form of the value that the messages
// show.
std::string lit(std::string_view text) {
    return rt::sql_text_literal(rt::clip(text));
}

// The rows a statement gives, each column as text.
bool rows_of(const std::string& sql, int columns, std::vector<std::vector<std::string>>& rows) {
    // Rows are appended to `rows`, so a caller using the vector again clears it first. After a
    // false return it can still hold the rows read before the failure.
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) return false;
    int rc = 0;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < columns; ++i) row.emplace_back(rt::clip(ps->st.column_text(i)));
    }
    c.release(ps);
    // The loop also ends on an error, and then the list may be cut short; kStepDone alone says
    // that it is whole.
    return rc == rt::kStepDone;
}

// Some of the payroll's rows of `table` in the period of the calendar row CPR.
std::string in_period(const char* table) {
    // The outer statement has to name CPR without an alias, since the subquery refers to it by
    // that name. `table` enters the SQL unquoted, so it must be a name written in the code.
    const std::string t = table;
    return "EXISTS (SELECT 1 FROM " + t + " WHERE " + t + ".TIPO_NOM = CPR.TIPO_NOM AND " + t +
           ".CLASE_NOM = CPR.CLASE_NOM AND " + t + ".ANO = CPR.ANO AND " + t +
           ".MES = CPR.MES AND " + t + ".PERIODO = CPR.PERIODO)";
}

}  // namespace

ClosingBefore close_periods_before(std::string_view type, std::string_view cls,
                                   std::string_view year, std::string_view month,
                                   std::string_view period, const std::string& user,
                                   ClosedBefore& done, std::string& why) {
    done = ClosedBefore{};
    why.clear();
    // The payroll's employees held as a run holds its period's, in every period at once: no
    // run nor closing of theirs goes on while the calendar changes under it.
    data::RunLock lock;
    const auto taken =
        lock.take(rt::thread_connection(), "CierreNomina", data::kAnyScope, user,
                  "EMP.TIPO_NOM = " + lit(type) + " AND EMP.CLASE_NOM = " + lit(cls));
    if (taken == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = lock.holder();
        why = "no se cerró ningún periodo: " + std::to_string(h.shared) +
              (h.shared == 1 ? " de los empleados de la nómina lo tiene "
                             : " de los empleados de la nómina los tiene ") +
              data::holder_words(h) + data::waiting_words(h);
        return ClosingBefore::Held;
    }
    if (taken == data::RunLock::Outcome::Failed) {
        why = "no se pudo tomar el bloqueo de la nómina " + rt::clip(type) + "/" + rt::clip(cls) +
              ": " + lock.why();
        return ClosingBefore::Failed;
    }
    // `lock` is still in scope during this call, so the checks, the listing and the update all run
    // under it.
    return close_periods_before_held(type, cls, year, month, period, done, why);
}

ClosingBefore close_periods_before_held(std::string_view type, std::string_view cls,
                                        std::string_view year, std::string_view month,
                                        std::string_view period, ClosedBefore& done,
                                        std::string& why) {
    // Reset here too, because a caller that already holds the payroll comes in directly.
    done = ClosedBefore{};
    why.clear();
    rt::Connection& c = rt::thread_connection();
    const std::string payroll = rt::clip(type) + "/" + rt::clip(cls);
    // COALESCE keeps the periods without a description: NULL <> 'x' is not true in SQL and would
    // drop them.
    const std::string own = "CPR.TIPO_NOM = " + lit(type) + " AND CPR.CLASE_NOM = " + lit(cls) +
                            " AND COALESCE(CPR.DESCRIPCION, '') <> " +
                            rt::sql_text_literal(kHistoryPeriod);
    // Takes the driver's message at the moment of the call, so it must follow the failed operation
    // directly.
    auto storage = [&why](const std::string& what) {
        why = what + ": " + rt::driver_message();
        return ClosingBefore::Failed;
    };
    std::vector<std::vector<std::string>> rows;
    if (!rows_of("SELECT CPR.F_INI FROM CPR WHERE " + own + " AND CPR.ANO = " + lit(year) +
                     " AND CPR.MES = " + lit(month) + " AND CPR.PERIODO = " + lit(period),
                 1, rows))
        return storage("no se pudo leer el calendario de la nómina " + payroll);
    if (rows.empty()) {
        why = "el periodo de " + rt::period_words(year, month, period) +
              " no está en el calendario de la nómina " + payroll;
        return ClosingBefore::Refused;
    }
    // From here on `first_payroll` is filled in, also when the outcome is Refused or NoneOpen.
    done.first_payroll = rt::date_from_sql_text(rows[0][0]);
    const std::string first = lit(rt::sql_date_text(done.first_payroll));
    const std::string named = rt::period_words(year, month, period);

    rt::Transaction t(c);
    if (!t.active()) return storage("no se pudo comenzar la transacción");
    // A period before the named one that the system paid: the office's payroll began there.
    rows.clear();
    // This looks at periods that begin before the named one, while the closing takes those that
    // end before it. With a named period from the 16th, one running from the 1st to the 31st is
    // checked for movement but would not be closed.
    if (!rows_of("SELECT CPR.ANO, CPR.MES, CPR.PERIODO, CPR.ESTADO FROM CPR WHERE " + own +
                     " AND CPR.F_INI < " + first + " AND (" + in_period("MLQ") + " OR " +
                     in_period("ACUC") + ") ORDER BY CPR.F_INI",
                 4, rows))
        return storage("no se pudo leer el movimiento de la nómina " + payroll);
    if (!rows.empty()) {
        const std::vector<std::string>& r = rows[0];
        why = "no se cerró ningún periodo: el de " + rt::period_words(r[0], r[1], r[2]) +
              ", anterior al de " + named + ", lo liquidó este sistema" +
              (r[3].empty() ? " y sigue abierto" : " y lo cerró") +
              ": los periodos que pagó el sistema anterior son los de antes de su primera "
              "nómina aquí; nombre el periodo de esa primera nómina (--anio, --mes, --periodo)";
        return ClosingBefore::Refused;
    }
    // A null, empty or blank state counts as open.
    const std::string open =
        own + " AND CPR.F_FIN < " + first + " AND TRIM(COALESCE(CPR.ESTADO, '')) = ''";
    rows.clear();
    if (!rows_of("SELECT CPR.F_INI, CPR.F_FIN FROM CPR WHERE " + open + " ORDER BY CPR.F_INI", 2,
                 rows))
        return storage("no se pudo leer el calendario de la nómina " + payroll);
    // Listed before the update, since the closed rows no longer meet `open` afterwards.
    const long count = static_cast<long>(rows.size());
    // Each from the state it was read in: of two closings that meet, the second changes none.
    if (count > 0 && !c.exec("UPDATE CPR SET ESTADO = '1' WHERE " + open))
        return storage("no se pudieron cerrar los periodos de la nómina " + payroll);
    // changes() is asked only when the update ran; otherwise it would tell of some other
    // statement.
    const long changed = count > 0 ? static_cast<long>(c.changes()) : 0;
    // Covers both an empty listing and one whose periods were all closed between the reading and
    // the update.
    if (changed == 0) {
        why = "ningún periodo de la nómina " + payroll + " anterior al de " + named +
              " está abierto: ya están cerrados";
        return ClosingBefore::NoneOpen;
    }
    // With 5 periods read and 3 changed, the function leaves without committing its 3.
    if (changed != count) {
        why =
            "no se cerró ningún periodo: otro proceso cerró a la vez algunos de los periodos de "
            "la nómina " +
            payroll + " anteriores al de " + named + "; vuelva a intentarlo";
        return ClosingBefore::Refused;
    }
    if (!t.commit()) return storage("no se pudo confirmar el cierre de los periodos");
    // Filled in after the commit, so the other outcomes report zero periods and no range.
    done.periods = count;
    done.from = rt::date_from_sql_text(rows.front()[0]);
    done.to = rt::date_from_sql_text(rows.back()[1]);
    return ClosingBefore::Closed;
}

}  // namespace year
