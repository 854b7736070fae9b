// The days an employee spends on a vacation in time, read straight from the vacation
// records (no table buffer or read in progress is touched): what an incapacity or an
// absence on the same days must not be paid or taken off again for.
#include "common/enjoyed_vacation.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/movement/month_lines.h"
#include "runtime/dates.h"
#include "runtime/kept_run.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {

// An employee's vacations acted on (state 1, 2 or 3), their real leave and return as read.
using Vacations = std::vector<std::pair<rt::Date, rt::Date>>;

// The vacations of `employee` whose leave is on or before `to` and whose return is after
// `from` (`whole`: all of them), in their leave's order; false when the read failed.
bool read_vacations(std::string_view employee, rt::Date from, rt::Date to, bool whole,
                    Vacations& out) {
    // One text for every employee and period, the values bound: prepared once on the
    // connection.
    static const std::string within =
        "SELECT F_SAL_R, F_REG_R FROM VAC WHERE EMPLEADO = ?1 AND ESTADO IN ('1', '2', '3') "
        "AND F_SAL_R <= ?2 AND F_REG_R > ?3 ORDER BY F_SAL_R";
    static const std::string all =
        "SELECT F_SAL_R, F_REG_R FROM VAC WHERE EMPLEADO = ?1 AND ESTADO IN ('1', '2', '3') "
        "AND F_SAL_R IS NOT NULL AND F_REG_R IS NOT NULL ORDER BY F_SAL_R";
    rt::Connection& conn = rt::thread_connection();
    rt::PreparedStatement* ps = conn.acquire(whole ? all : within);
    if (!ps) return false;
    ps->st.bind_text(1, rt::clip(employee));
    if (!whole) {
        ps->st.bind_text(2, rt::sql_date_text(to));
        ps->st.bind_text(3, rt::sql_date_text(from));
    }
    while (ps->st.step() == rt::kStepRow) {
        out.emplace_back(rt::date_from_sql_text(ps->st.column_text(0)),
                         rt::date_from_sql_text(ps->st.column_text(1)));
    }
    conn.release(ps);
    return true;
}

}  // namespace

std::vector<std::pair<rt::Date, rt::Date>> enjoyed_vacation_ranges(std::string_view employee,
                                                                   rt::Date from, rt::Date to) {
    std::vector<std::pair<rt::Date, rt::Date>> ranges;
    if (!from || !to || to < from) return ranges;
    // A vacation acted on with its real leave and return: its days run from the leave to the
    // day before the return. Within one employee's computation (which changes no vacation
    // record) his vacations are read once and kept for the periods asked after.
    struct Kept {
        unsigned long long computation = 0;
        std::string employee;
        Vacations vacations;
    };
    thread_local Kept kept;
    const unsigned long long computation = rt::kept_employee_number();
    const std::string code = rt::clip(employee);
    Vacations read;
    const Vacations* vacations = &read;
    if (computation != 0) {
        if (kept.computation != computation || kept.employee != code) {
            Kept fresh{computation, code, {}};
            if (!read_vacations(code, from, to, true, fresh.vacations)) return ranges;
            kept = std::move(fresh);
        }
        vacations = &kept.vacations;
    } else if (!read_vacations(code, from, to, false, read)) {
        return ranges;
    }
    for (const auto& [leave, back] : *vacations) {
        if (!leave || !back || back <= leave || leave > to || !(back > from)) continue;
        const rt::Date first = leave > from ? leave : from;
        const rt::Date last = back - 1 < to ? back - 1 : to;
        if (first <= last) ranges.emplace_back(first, last);
    }
    return ranges;
}

bool on_enjoyed_vacation(const std::vector<std::pair<rt::Date, rt::Date>>& ranges, rt::Date day) {
    for (const auto& [first, last] : ranges)
        if (first <= day && day <= last) return true;
    return false;
}

bool vacation_day_pay(std::string_view employee, const std::string& year, const std::string& month,
                      const std::string& period, double& per_day) {
    per_day = 0;
    // The month as the payroll writes it ("01") and as a vacation record may carry it ("1").
    const std::string short_month = rt::clip(month);
    const std::string mm = rt::two_digits(short_month);
    // The employee's rows by his key: the period's key, which this read names without its
    // payroll type, would take every employee's rows of the period, and SQLite, without
    // statistics, takes the key that matches more terms (the read once for each vacation
    // would cost as the square of the company). A server chooses by its statistics.
    static const std::string paid_where =
        ", CPT WHERE MLQ.CONCEPTO = CPT.CONCEPTO AND CPT.POL_PERIOD = 'LQ034' AND "
        "MLQ.EMPLEADO = ?1 AND MLQ.ANO = ?2 AND MLQ.MES = ?3 AND MLQ.PERIODO = ?4";
    static const std::string paid_on_server = "SELECT SUM(MLQ.VALOR) FROM MLQ" + paid_where;
    static const std::string paid_on_file =
        "SELECT SUM(MLQ.VALOR) FROM MLQ INDEXED BY MLQ_MLQEMPLEADO" + paid_where;
    static const std::string days_text =
        "SELECT F_SAL_R, F_REG_R FROM VAC WHERE EMPLEADO = ?1 AND INDPER = '1' AND ANOP = ?2 AND "
        "(MESP = ?3 OR MESP = ?5) AND PRDP = ?4";
    rt::Connection& conn = rt::thread_connection();
    // Where the office keeps other months, the employee's lines of the period sought by every
    // column of the period index, its payroll types and classes each as the list the period's
    // lines hold: his key walked all his months, and a server's plan the period's whole
    // movement. Made once a command for each period asked.
    thread_local std::map<std::string, std::string> by_period_index;
    const std::string key =
        std::to_string(conn.serial()) + "\n" + rt::clip(year) + "\n" + mm + "\n" + rt::clip(period);
    auto kept = by_period_index.find(key);
    if (kept == by_period_index.end()) {
        const std::string lines = month_lines_by_period_index(year, mm, period);
        std::string text;
        if (!lines.empty()) {
            text = std::string("SELECT SUM(MLQ.VALOR) FROM MLQ") +
                   (conn.postgres() ? "" : " INDEXED BY MLQ_MLQPERIODO") +
                   ", CPT WHERE MLQ.CONCEPTO = CPT.CONCEPTO AND CPT.POL_PERIOD = 'LQ034' AND " +
                   lines + " AND MLQ.EMPLEADO = ?1";
        }
        kept = by_period_index.emplace(key, std::move(text)).first;
    }
    const bool by_index = !kept->second.empty();
    const std::string& paid_text = by_index          ? kept->second
                                   : conn.postgres() ? paid_on_server
                                                     : paid_on_file;
    const auto read = [&](const std::string& text, const auto& each) {
        rt::PreparedStatement* ps = conn.acquire(text);
        if (!ps) return false;
        ps->st.bind_text(1, rt::clip(employee));
        if (&text != &paid_text || !by_index) {
            ps->st.bind_text(2, rt::clip(year));
            ps->st.bind_text(3, mm);
            ps->st.bind_text(4, rt::clip(period));
        }
        if (text == days_text) ps->st.bind_text(5, short_month);
        int rc = 0;
        while ((rc = ps->st.step()) == rt::kStepRow) each(ps->st);
        conn.release(ps);
        return rc == rt::kStepDone;
    };
    double paid = 0;
    if (!read(paid_text, [&](const rt::Statement& st) {
            paid = rt::to_number(rt::clip(std::string(st.column_text(0))));
        }))
        return false;
    if (paid <= 0) return true;
    long days = 0;
    if (!read(days_text, [&](const rt::Statement& st) {
            const rt::Date leave = rt::date_from_sql_text(st.column_text(0));
            const rt::Date back = rt::date_from_sql_text(st.column_text(1));
            if (leave && back > leave) days += back - leave;
        }))
        return false;
    if (days > 0) per_day = paid / static_cast<double>(days);
    return true;
}
