// The guard's reads by statement.
#include "guard/reads.h"

#include <string>
#include <vector>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace guard_reads {

std::string Row::text(int column) const {
    const auto i = static_cast<std::size_t>(column);
    return i < cells_.size() ? rt::clip(cells_[i]) : std::string();
}

double Row::number(int column) const {
    return rt::to_number(text(column));
}

rt::Date Row::date(int column) const {
    return rt::date_from_sql_text(text(column));
}

bool each_row(const std::string& sql, const std::function<void(const Row&)>& each) {
    rt::Connection& conn = rt::thread_connection();
    rt::PreparedStatement* ps = conn.acquire(sql);
    if (!ps) return false;
    std::vector<std::string> cells;
    int rc = 0;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        const int n = ps->st.column_count();
        cells.resize(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) cells[static_cast<std::size_t>(c)] = ps->st.column_text(c);
        each(Row(cells));
    }
    if (rc != rt::kStepDone) {
        const std::string words = conn.error_message();
        conn.release(ps);
        rt::set_error(rt::kBadStatement, "la guarda del contrato no pudo leer: " + sql, words);
        return false;
    }
    conn.release(ps);
    return true;
}

bool explained(const contract_guard::PayPeriod& period, const std::string& employee,
               contract_guard::Explained& out) {
    out = contract_guard::Explained{};
    const std::string who = rt::sql_text_literal(employee);
    const std::string first = rt::sql_text_literal(rt::sql_date_text(period.first));
    const std::string last = rt::sql_text_literal(rt::sql_date_text(period.last));
    // The novelties of the period, by its name or by their dates.
    const bool novelties =
        each_row("SELECT DISTINCT NVN.CONCEPTO FROM NVN WHERE NVN.EMPLEADO = " + who +
                     " AND ((NVN.ANO = " + rt::sql_text_literal(period.year) +
                     " AND NVN.MES = " + rt::sql_text_literal(period.month) +
                     " AND NVN.PERIODO = " + rt::sql_text_literal(period.period) +
                     ") OR (NVN.F_P_LIQ >= " + first + " AND NVN.F_P_LIQ <= " + last +
                     ") OR (NVN.F_NOVEDAD >= " + first + " AND NVN.F_NOVEDAD <= " + last + "))",
                 [&](const Row& r) { out.novelty_concepts.push_back(r.text(0)); });
    if (!novelties) return false;
    // A settlement of a retirement up to the period's end, a month before it at most.
    const std::string month_before = rt::sql_text_literal(rt::sql_date_text(period.first - 31));
    if (!each_row("SELECT COUNT(*) FROM LQE WHERE LQE.EMPLEADO = " + who +
                      " AND LQE.F_RETIRO >= " + month_before + " AND LQE.F_RETIRO <= " + last,
                  [&](const Row& r) { out.settled = r.number(0) > 0; }))
        return false;
    // A vacation in time that touches the period, or one in money from a day of it.
    if (!each_row("SELECT COUNT(*) FROM VAC WHERE VAC.EMPLEADO = " + who +
                      " AND ((VAC.F_SAL_R <= " + last + " AND VAC.F_REG_R >= " + first +
                      ") OR (VAC.F_ID >= " + first + " AND VAC.F_ID <= " + last + "))",
                  [&](const Row& r) { out.on_vacation = r.number(0) > 0; }))
        return false;
    // His lines of the month's earlier periods of the same payroll.
    return each_row(
        "SELECT MLQ.CONCEPTO, MLQ.ESTADO, MLQ.HORAS, MLQ.DIAS, MLQ.HRS_DIA FROM MLQ WHERE "
        "MLQ.EMPLEADO = " +
            who + " AND MLQ.TIPO_NOM = " + rt::sql_text_literal(period.payroll_type) +
            " AND MLQ.CLASE_NOM = " + rt::sql_text_literal(period.payroll_class) +
            " AND MLQ.ANO = " + rt::sql_text_literal(period.year) +
            " AND MLQ.MES = " + rt::sql_text_literal(period.month) + " AND MLQ.PERIODO < " +
            rt::sql_text_literal(period.period),
        [&](const Row& r) {
            contract_guard::PayLine l;
            l.concept_code = r.text(0);
            l.state = r.text(1);
            l.hours = r.number(2);
            l.days = r.number(3);
            l.hours_per_day = r.number(4);
            out.earlier_in_month.push_back(std::move(l));
        });
}

std::string date_shown(rt::Date d) {
    return rt::format_date(d, "@D6");
}

}  // namespace guard_reads
