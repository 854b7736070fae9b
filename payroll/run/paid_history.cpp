// What the payroll has already paid decides whether an employee's payroll still owes him
// the days since his hire (his first payroll: the system's own mark, never the office's),
// and the period that pays a vacation the office left without one. No day is paid twice,
// whichever of the periods runs first, and no day before the payroll's first period (a
// former system's) is paid again; a vacation's period the office names is kept as it is.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

// A statement of the paid history refused: the run cannot tell what earlier periods paid.
void history_failure() {
    RUVAK::report_run_failure(
        EMP.EMPLEADO.str(), "", GLO.F_INICIAL,
        "no se pudo leer lo que pagaron los periodos anteriores: " + rt::error_text());
}

// The first column of the first row of a statement through the work table, as a number
// (0 when nothing came back).
double first_number(const std::string& sql) {
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                   rt::driver_message());
        history_failure();
        return 0;
    }
    return WDUM.next() ? rt::to_number(WDUM.C1.clip()) : 0;
}

// On SQLite, whether the employee has a line in the periods of `periods` (a condition over
// MLQ's period fields), by one statement of that condition prepared once for the run's
// employees, his code bound as its literal gives it (bindable_code); nullopt, the error
// state clear, when it cannot be asked so.
std::optional<bool> has_lines_code_bound(const std::string& periods, std::string_view employee) {
    rt::Connection& c = rt::thread_connection();
    if (c.postgres()) return std::nullopt;
    const std::string_view code = rt::clip_view(employee);
    if (!bindable_code(code)) return std::nullopt;
    // Whether one is there, not how many: the search stops at his first.
    const std::string sql =
        "SELECT EXISTS (SELECT 1 FROM MLQ WHERE (" + periods + ") AND MLQ.EMPLEADO = ?1)";
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) {
        rt::clear_error();
        return std::nullopt;
    }
    ps->st.bind_text(1, code);
    std::optional<bool> paid;
    if (ps->st.step() == rt::kStepRow) paid = rt::to_number(ps->st.column_text(0)) > 0;
    c.release(ps);
    c.count_statement();
    rt::clear_error();
    return paid;
}

// A period of the run's payroll type and class.
struct Period {
    std::string ano, mes, prd;
    bool closed = false;
};

// The periods of the payroll type and class that end on or after `from`, in order.
std::vector<Period> periods_ending_from(const std::string& tipo, const std::string& clase,
                                        rt::Date from) {
    std::vector<Period> periods;
    const std::string sql =
        "SELECT CPR.ANO, CPR.MES, CPR.PERIODO, CPR.ESTADO FROM CPR WHERE "
        "CPR.TIPO_NOM = " +
        FNSQLFMT(tipo) + " AND CPR.CLASE_NOM = " + FNSQLFMT(clase) +
        " AND CPR.F_FIN >= " + FNSQLFMT(from) + " ORDER BY CPR.F_INI";
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                   rt::driver_message());
        history_failure();
        return periods;
    }
    while (WDUM.next()) {
        periods.push_back({WDUM.C1.clip(), WDUM.C2.clip(), WDUM.C3.clip(), !WDUM.C4.blank()});
    }
    return periods;
}

// The first day of the first period of the payroll type and class that the payroll computed
// or still has open; `otherwise` when there is none. The periods are read in the order they
// start and each closed one's movement asked by its own values, until one is found: asked in
// one statement, a server walked the whole movement for each closed period.
rt::Date own_payroll_start(const std::string& tipo, const std::string& clase, rt::Date otherwise) {
    struct Started {
        rt::Date first;
        std::string ano, mes, periodo;
        bool open = false;
    };
    std::vector<Started> periods;
    {
        rt::OpenedHere wdum(WDUM);
        const std::string sql =
            "SELECT CPR.F_INI, CPR.ANO, CPR.MES, CPR.PERIODO, CASE WHEN "
            "CPR.ESTADO = " +
            FNSQLFMT("") + " THEN 1 ELSE 0 END FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(tipo) +
            " AND CPR.CLASE_NOM = " + FNSQLFMT(clase) + " ORDER BY CPR.F_INI";
        if (!WDUM.send_sql(sql)) {
            trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                       rt::driver_message());
            history_failure();
            return otherwise;
        }
        while (WDUM.next()) {
            const rt::Date first = rt::date_from_sql_text(WDUM.C1.clip());
            // A period without its first day starts nothing.
            if (!(first > rt::Date{})) continue;
            periods.push_back(
                {first, WDUM.C2.clip(), WDUM.C3.clip(), WDUM.C4.clip(), WDUM.C5.clip() == "1"});
        }
    }
    std::sort(periods.begin(), periods.end(),
              [](const Started& a, const Started& b) { return a.first < b.first; });
    for (const Started& p : periods) {
        if (p.open) return p.first;
        rt::OpenedHere wdum(WDUM);
        // Asked as the least employee of the period's movement (never NULL in a row): the
        // period's index answers it even in the plan a server keeps for every period once
        // the question has been asked a few times, where a plain LIMIT 1 is planned as a walk
        // of the whole movement that stops at its first row. The least is a scalar subquery:
        // as the select list of a derived table SQLite walked every line of the period for it.
        const std::string sql =
            "SELECT COUNT(*) FROM (SELECT (SELECT MIN(MLQ.EMPLEADO) FROM MLQ WHERE "
            "MLQ.PERIODO = " +
            FNSQLFMT(p.periodo) + " AND MLQ.MES = " + FNSQLFMT(p.mes) +
            " AND MLQ.ANO = " + FNSQLFMT(p.ano) + " AND MLQ.TIPO_NOM = " + FNSQLFMT(tipo) +
            " AND MLQ.CLASE_NOM = " + FNSQLFMT(clase) + ") AS E) X WHERE X.E IS NOT NULL";
        if (!WDUM.send_sql(sql)) {
            trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                       rt::driver_message());
            history_failure();
            return otherwise;
        }
        if (WDUM.next() && rt::to_number(WDUM.C1.clip()) > 0) return p.first;
    }
    return otherwise;
}

}  // namespace

bool Run::read_earlier_periods() {
    if (earlier_read) return true;
    // Closing a period is a command of its own: they stay as read for the run.
    const std::string sql =
        "SELECT CPR.TIPO_NOM, CPR.CLASE_NOM, CPR.ANO, CPR.MES, CPR.PERIODO, CPR.F_FIN FROM "
        "CPR WHERE CPR.F_FIN >= " +
        FNSQLFMT(own_start) + " AND CPR.F_INI < " + FNSQLFMT(F_INICIAL);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        rt::clear_error();
        return false;
    }
    while (WDUM.next()) {
        earlier_periods.push_back({rt::upper(WDUM.C1.clip()), rt::upper(WDUM.C2.clip()),
                                   rt::upper(WDUM.C3.clip()), rt::upper(WDUM.C4.clip()),
                                   rt::upper(WDUM.C5.clip()),
                                   rt::date_from_sql_text(WDUM.C6.clip())});
    }
    const bool whole = rt::error_code() == rt::kNoRecordAvailable;
    rt::clear_error();
    if (!whole) {
        earlier_periods.clear();
        return false;
    }
    earlier_read = true;
    return true;
}

std::string Run::earlier_periods_condition(rt::Date ending_from) const {
    std::string periods;
    for (const EarlierPeriod& p : earlier_periods) {
        if (p.last < ending_from) continue;
        periods += std::string(periods.empty() ? "" : " OR ") +
                   "(MLQ.PERIODO = " + FNSQLFMT(p.prd) + " AND MLQ.MES = " + FNSQLFMT(p.mes) +
                   " AND MLQ.ANO = " + FNSQLFMT(p.ano) + " AND MLQ.TIPO_NOM = " + FNSQLFMT(p.tipo) +
                   " AND MLQ.CLASE_NOM = " + FNSQLFMT(p.clase) + ")";
    }
    return periods;
}

const std::string& Run::earlier_periods_condition_kept(rt::Date ending_from) {
    const auto kept = earlier_conditions.find(ending_from);
    if (kept != earlier_conditions.end()) return kept->second;
    return earlier_conditions.emplace(ending_from, earlier_periods_condition(ending_from))
        .first->second;
}

const Run::EarlierPeriod* Run::earlier_period_read() const {
    const std::string tipo = rt::upper(WDUM.C2.clip()), clase = rt::upper(WDUM.C3.clip()),
                      ano = rt::upper(WDUM.C4.clip()), mes = rt::upper(WDUM.C5.clip()),
                      prd = rt::upper(WDUM.C6.clip());
    const auto p =
        std::find_if(earlier_periods.begin(), earlier_periods.end(), [&](const EarlierPeriod& e) {
            return e.tipo == tipo && e.clase == clase && e.ano == ano && e.mes == mes &&
                   e.prd == prd;
        });
    return p == earlier_periods.end() ? nullptr : &*p;
}

std::optional<bool> Run::paid_in_block(rt::Date from) {
    if (!rows_ahead || rows_ahead->block().empty() || from < own_start) return std::nullopt;
    const std::string code = rt::upper(EMP.EMPLEADO.clip());
    if (!rows_ahead->block().count(code)) return std::nullopt;
    if (!read_earlier_periods()) return std::nullopt;
    if (paid_block != rows_ahead->block_id()) {
        // The block's employees with a line in each of those periods, asked by the
        // movement's period index: the last day of the latest of them for each employee. A
        // period computed him since `from` (never before own_start) when it ends on or
        // after `from`.
        paid_block = rows_ahead->block_id();
        paid_block_whole = false;
        paid_until.clear();
        if (!earlier_periods.empty()) {
            // The periods latest first, each asked for the block's employees not found in a
            // later one, by the movement's period index: the first that computed him is the
            // latest. Asked of every period at once, the statement read every line of the
            // block's employees the office keeps.
            std::vector<const EarlierPeriod*> latest_first;
            for (const EarlierPeriod& p : earlier_periods) latest_first.push_back(&p);
            std::stable_sort(
                latest_first.begin(), latest_first.end(),
                [](const EarlierPeriod* a, const EarlierPeriod* b) { return a->last > b->last; });
            std::set<std::string> unfound = rows_ahead->block();
            bool whole = true;
            for (const EarlierPeriod* p : latest_first) {
                if (unfound.empty()) break;
                std::string codes;
                for (const std::string& c : unfound)
                    codes += (codes.empty() ? "" : ",") + FNSQLFMT(c);
                const std::string sql =
                    "SELECT DISTINCT MLQ.EMPLEADO FROM MLQ WHERE MLQ.PERIODO = " +
                    FNSQLFMT(p->prd) + " AND MLQ.MES = " + FNSQLFMT(p->mes) +
                    " AND MLQ.ANO = " + FNSQLFMT(p->ano) +
                    " AND MLQ.TIPO_NOM = " + FNSQLFMT(p->tipo) +
                    " AND MLQ.CLASE_NOM = " + FNSQLFMT(p->clase) + " AND MLQ.EMPLEADO IN (" +
                    codes + ")";
                rt::OpenedHere wdum(WDUM);
                if (!WDUM.send_sql(sql)) {
                    // Asked employee by employee instead.
                    rt::clear_error();
                    return std::nullopt;
                }
                std::vector<std::string> found;
                while (WDUM.next()) found.push_back(rt::upper(WDUM.C1.clip()));
                whole = whole && rt::error_code() == rt::kNoRecordAvailable;
                rt::clear_error();
                for (std::string& read : found) {
                    // A code the server matched otherwise (its blanks): the block's answers
                    // are not known to be each employee's.
                    if (!rows_ahead->block().count(read)) whole = false;
                    rt::Date& kept = paid_until[read];
                    if (p->last > kept) kept = p->last;
                    unfound.erase(read);
                }
                if (!whole) break;
            }
            paid_block_whole = whole;
        } else {
            paid_block_whole = true;
        }
    }
    if (!paid_block_whole) return std::nullopt;
    const auto it = paid_until.find(code);
    return it != paid_until.end() && !(it->second < from);
}

std::optional<bool> Run::paid_by_own_rows(rt::Date from) {
    if (from < own_start || !read_earlier_periods()) return std::nullopt;
    // Only the periods that end on or after `from` pay his days.
    const std::string& periods = earlier_periods_condition_kept(from);
    if (periods.empty()) return false;
    // His lines of those periods counted by the movement's period index, one search of it a
    // period: joined to the periods, each of his lines searched them and read both rows.
    if (const std::optional<bool> paid = has_lines_code_bound(periods, EMP.EMPLEADO.str()))
        return paid;
    const std::string sql = "SELECT COUNT(*) FROM MLQ WHERE (" + periods +
                            ") AND MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql) || !WDUM.next()) {
        rt::clear_error();
        return std::nullopt;
    }
    const bool paid = rt::to_number(WDUM.C1.clip()) > 0;
    rt::clear_error();
    return paid;
}

void Run::first_payroll_from_history() {
    // Decided here from what the payroll paid, whatever mark the employee's row carries: the
    // office's files bring a former system's pay as history, never as periods to pay again.
    const rt::Date hired = EMP.F_ANTIGUEDAD;
    if (!(hired > rt::Date{})) return;
    // Hired inside the period (or after it): this period is his first, from the hire date.
    if (!(hired < F_INICIAL)) {
        EMP.IND_P_LIQ = "";
        return;
    }
    // The days before the office's own payroll (the former system's months, brought by the
    // history or closed without computing before the first payroll) were paid there.
    if (own_start_of != TIPO + "/" + CLASE) {
        own_start = own_payroll_start(TIPO, CLASE, F_INICIAL);
        own_start_of = TIPO + "/" + CLASE;
    }
    const rt::Date own = own_start;
    const rt::Date from = own > hired ? own : hired;
    if (!(from < F_INICIAL)) {
        EMP.IND_P_LIQ = "1";
        trace_line(" PRIMERA LIQUIDACION " + EMP.EMPLEADO.clip() + " ingreso " + trace_date(hired) +
                   ": antes de la primera nómina del sistema; el periodo paga desde " +
                   trace_date(F_INICIAL));
        return;
    }
    // An earlier period since then computed him: its days are paid.
    std::optional<bool> in_block = paid_in_block(from);
    if (!in_block) in_block = paid_by_own_rows(from);
    const double paid =
        in_block ? (*in_block ? 1 : 0)
                 : first_number(
                       "SELECT COUNT(*) FROM MLQ INNER JOIN CPR ON CPR.TIPO_NOM = MLQ.TIPO_NOM "
                       "AND CPR.CLASE_NOM = MLQ.CLASE_NOM AND CPR.ANO = MLQ.ANO AND CPR.MES = "
                       "MLQ.MES AND CPR.PERIODO = MLQ.PERIODO WHERE MLQ.EMPLEADO = " +
                       FNSQLFMT(EMP.EMPLEADO) + " AND CPR.F_FIN >= " + FNSQLFMT(from) +
                       " AND CPR.F_INI < " + FNSQLFMT(F_INICIAL));
    // An earlier period since then still open pays its own days when it runs; only the
    // days of closed periods that never computed him are this period's to pay.
    const double open =
        paid > 0 ? 0
                 : first_number("SELECT COUNT(*) FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(TIPO) +
                                " AND CPR.CLASE_NOM = " + FNSQLFMT(CLASE) +
                                " AND CPR.F_FIN >= " + FNSQLFMT(from) + " AND CPR.F_INI < " +
                                FNSQLFMT(F_INICIAL) + " AND CPR.ESTADO = " + FNSQLFMT(""));
    const double closed =
        paid > 0 || open > 0
            ? 0
            : first_number("SELECT COUNT(*) FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(TIPO) +
                           " AND CPR.CLASE_NOM = " + FNSQLFMT(CLASE) +
                           " AND CPR.F_FIN >= " + FNSQLFMT(from) + " AND CPR.F_INI < " +
                           FNSQLFMT(F_INICIAL) + " AND CPR.ESTADO <> " + FNSQLFMT(""));
    if (paid > 0 || open > 0 || !(closed > 0)) {
        EMP.IND_P_LIQ = "1";
        trace_line(" PRIMERA LIQUIDACION " + EMP.EMPLEADO.clip() + " ingreso " + trace_date(hired) +
                   (paid > 0   ? ": ya pagado por un periodo anterior"
                    : open > 0 ? ": un periodo anterior abierto paga sus días"
                               : ": ningún periodo anterior de la nómina tiene sus días") +
                   "; el periodo paga desde " + trace_date(F_INICIAL));
        return;
    }
    // The closed periods of the office's own payroll that never computed him: this period
    // pays their days, from his hire or from the first of them when he was hired before.
    EMP.IND_P_LIQ = "";
    if (from > hired) EMP.F_ANTIGUEDAD = from;
    trace_line(" PRIMERA LIQUIDACION " + EMP.EMPLEADO.clip() + " ingreso " + trace_date(hired) +
               ": ningún periodo de la nómina le pagó; el periodo paga desde " + trace_date(from));
}

void Run::vacation_periods_from_history() {
    // The run's vacations in time, not yet taken, that name no period to pay them.
    struct Pending {
        std::int32_t id = 0;
        std::string employee;
        rt::Date leaves{};
    };
    std::vector<Pending> pending;
    {
        std::string sql = "SELECT * FROM VAC WHERE VAC.ESTADO = " + FNSQLFMT("1") +
                          " AND VAC.INDPER = " + FNSQLFMT("");
        if (!rt::clip(FILTRADO).empty())
            sql += " AND VAC.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " +
                   rt::clip(FILTRADO) + ")";
        sql += " ORDER BY VAC.EMPLEADO, VAC.F_SAL_R";
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            trace_line(" HISTORIA DE PAGOS " + sql + " " + rt::error_text() + " " +
                       rt::driver_message());
            history_failure();
            return;
        }
        while (VAC.next()) {
            // A vacation paid in money has its own date to be paid from.
            if (VAC.IND_DINERO.clip() == "1" || !(VAC.F_SAL_R > rt::Date{})) continue;
            pending.push_back({VAC.CNSVAC, VAC.EMPLEADO.clip(), VAC.F_SAL_R});
        }
    }
    for (const Pending& v : pending) {
        // The period of its departure pays it, or the first one still open after it when that
        // one closed without paying it.
        const Period* pays = nullptr;
        const std::vector<Period> periods = periods_ending_from(TIPO, CLASE, v.leaves);
        for (const Period& p : periods) {
            if (!p.closed) {
                pays = &p;
                break;
            }
            const double paid = first_number(
                "SELECT COUNT(*) FROM MLQ INNER JOIN CPT ON CPT.CONCEPTO = MLQ.CONCEPTO WHERE "
                "MLQ.EMPLEADO = " +
                FNSQLFMT(v.employee) + " AND MLQ.TIPO_NOM = " + FNSQLFMT(TIPO) +
                " AND MLQ.CLASE_NOM = " + FNSQLFMT(CLASE) + " AND MLQ.ANO = " + FNSQLFMT(p.ano) +
                " AND MLQ.MES = " + FNSQLFMT(p.mes) + " AND MLQ.PERIODO = " + FNSQLFMT(p.prd) +
                " AND CPT.POL_PERIOD = " + FNSQLFMT("LQ034"));
            if (paid > 0) {
                pays = &p;
                break;
            }
        }
        // Beyond the calendar: no period of the payroll can pay it yet.
        if (!pays) continue;
        // Written once, by whichever run comes first; the same answer for every run.
        const std::string sql =
            "UPDATE VAC SET INDPER = " + FNSQLFMT("1") + ", ANOP = " + FNSQLFMT(pays->ano) +
            ", MESP = " + FNSQLFMT(pays->mes) + ", PRDP = " + FNSQLFMT(pays->prd) +
            " WHERE CNSVAC = " + FNSQLFMT(static_cast<long long>(v.id)) +
            " AND INDPER = " + FNSQLFMT("");
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            end_with_failure(
                "LIQUIDACION NO TERMINADA: no se pudo anotar el periodo que paga la "
                "vacación del empleado " +
                v.employee + " " + rt::error_text() + " " + rt::driver_message());
        }
        trace_line(" VACACION " + v.employee + " salida " + trace_date(v.leaves) +
                   " la paga el periodo " + pays->ano + "-" + pays->mes + "-" + pays->prd);
    }
}

}  // namespace payroll_run
