// The guard's reads by statement.
#include "guard/reads.h"

#include <optional>
#include <string>
#include <utility>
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

std::string Row::raw(int column) const {
    const auto i = static_cast<std::size_t>(column);
    return i < cells_.size() ? cells_[i] : std::string();
}

double Row::number(int column) const {
    return rt::to_number(text(column));
}

rt::Date Row::date(int column) const {
    return rt::date_from_sql_text(text(column));
}

bool each_row(const std::string& sql, const std::vector<std::string>& values,
              const std::function<void(const Row&)>& each) {
    rt::Connection& conn = rt::thread_connection();
    rt::PreparedStatement* ps = conn.acquire(sql);
    if (!ps) return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        ps->st.bind_text(static_cast<int>(i + 1), values[i]);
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

bool each_row(const std::string& sql, const std::function<void(const Row&)>& each) {
    return each_row(sql, {}, each);
}

bool explained(const contract_guard::PayPeriod& period, const std::string& employee,
               contract_guard::Explained& out) {
    out = contract_guard::Explained{};
    const std::string first = rt::sql_date_text(period.first);
    const std::string last = rt::sql_date_text(period.last);
    // The novelties of the period, by its name or by their dates.
    static const std::string novelties_text =
        "SELECT DISTINCT NVN.CONCEPTO FROM NVN WHERE NVN.EMPLEADO = ?1 AND ((NVN.ANO = ?2 AND "
        "NVN.MES = ?3 AND NVN.PERIODO = ?4) OR (NVN.F_P_LIQ >= ?5 AND NVN.F_P_LIQ <= ?6) OR "
        "(NVN.F_NOVEDAD >= ?5 AND NVN.F_NOVEDAD <= ?6))";
    if (!each_row(novelties_text, {employee, period.year, period.month, period.period, first, last},
                  [&](const Row& r) { out.novelty_concepts.push_back(r.text(0)); }))
        return false;
    // A settlement of a retirement up to the period's end, a month before it at most.
    static const std::string settled_text =
        "SELECT COUNT(*) FROM LQE WHERE LQE.EMPLEADO = ?1 AND LQE.F_RETIRO >= ?2 AND "
        "LQE.F_RETIRO <= ?3";
    if (!each_row(settled_text, {employee, rt::sql_date_text(period.first - 31), last},
                  [&](const Row& r) { out.settled = r.number(0) > 0; }))
        return false;
    // A vacation in time that touches the period, or one in money from a day of it.
    static const std::string vacation_text =
        "SELECT COUNT(*) FROM VAC WHERE VAC.EMPLEADO = ?1 AND ((VAC.F_SAL_R <= ?3 AND "
        "VAC.F_REG_R >= ?2) OR (VAC.F_ID >= ?2 AND VAC.F_ID <= ?3))";
    if (!each_row(vacation_text, {employee, first, last},
                  [&](const Row& r) { out.on_vacation = r.number(0) > 0; }))
        return false;
    // His lines of the month's earlier periods of the same payroll.
    const auto line = [&](const Row& r) {
        contract_guard::PayLine l;
        l.concept_code = r.text(0);
        l.state = r.text(1);
        l.hours = r.number(2);
        l.days = r.number(3);
        l.hours_per_day = r.number(4);
        out.earlier_in_month.push_back(std::move(l));
    };
    const std::vector<std::string> values = {employee,    period.payroll_type, period.payroll_class,
                                             period.year, period.month,        period.period};
    if (!rt::thread_connection().postgres()) {
        // On SQLite, by the employee's index his lines of every month the movement keeps would
        // be walked: each earlier period code the movement holds is found in its period index,
        // then his lines of it sought there by every column. On a server the one statement
        // below stays: a round trip each.
        static const std::string first_text =
            "SELECT MLQ.PERIODO FROM MLQ WHERE MLQ.PERIODO < ?1 ORDER BY MLQ.PERIODO LIMIT 1";
        static const std::string next_text =
            "SELECT MLQ.PERIODO FROM MLQ WHERE MLQ.PERIODO > ?1 AND MLQ.PERIODO < ?2 ORDER BY "
            "MLQ.PERIODO LIMIT 1";
        static const std::string of_period_text =
            "SELECT MLQ.CONCEPTO, MLQ.ESTADO, MLQ.HORAS, MLQ.DIAS, MLQ.HRS_DIA FROM MLQ WHERE "
            "MLQ.PERIODO = ?6 AND MLQ.MES = ?5 AND MLQ.ANO = ?4 AND MLQ.TIPO_NOM = ?2 AND "
            "MLQ.CLASE_NOM = ?3 AND MLQ.EMPLEADO = ?1";
        // The code as stored, bound back as it is.
        std::optional<std::string> code;
        const auto least = [&](const Row& r) { code = r.raw(0); };
        if (!each_row(first_text, {period.period}, least)) return false;
        while (code) {
            std::vector<std::string> of = values;
            of[5] = *code;
            if (!each_row(of_period_text, of, line)) return false;
            const std::string after = *std::exchange(code, std::nullopt);
            if (!each_row(next_text, {after, period.period}, least)) return false;
        }
        return true;
    }
    static const std::string earlier_text =
        "SELECT MLQ.CONCEPTO, MLQ.ESTADO, MLQ.HORAS, MLQ.DIAS, MLQ.HRS_DIA FROM MLQ WHERE "
        "MLQ.EMPLEADO = ?1 AND MLQ.TIPO_NOM = ?2 AND MLQ.CLASE_NOM = ?3 AND MLQ.ANO = ?4 AND "
        "MLQ.MES = ?5 AND MLQ.PERIODO < ?6";
    return each_row(earlier_text, values, line);
}

std::string date_shown(rt::Date d) {
    return rt::format_date(d, "@D6");
}

}  // namespace guard_reads
