#include "common/movement/month_lines.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/sql_literals.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {

// The least (`least`) or greatest value of `column` past `after` (past nothing, the first
// time) among the lines whose earlier columns of the index hold what `fixed` names (MLQ's
// conditions, each "column = ?n", bound in order to `values`); nullopt past the last, or when
// it could not be read or is not a code that its literal gives back as it is (`failed`).
std::optional<std::string> bound_value(bool least, const std::string& column,
                                       const std::string& fixed,
                                       const std::vector<std::string>& values,
                                       const std::optional<std::string>& after, bool& failed) {
    std::string where = fixed;
    if (after) {
        where += std::string(where.empty() ? "" : " AND ") + "MLQ." + column + " > ?" +
                 std::to_string(values.size() + 1);
    }
    const std::string sql = std::string("SELECT ") + (least ? "MIN" : "MAX") + "(MLQ." + column +
                            ") FROM MLQ" + (where.empty() ? std::string() : " WHERE " + where);
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) {
        failed = true;
        return std::nullopt;
    }
    int n = 0;
    for (const std::string& v : values) ps->st.bind_text(++n, v);
    if (after) ps->st.bind_text(++n, *after);
    std::optional<std::string> found;
    const int rc = ps->st.step();
    if (rc == rt::kStepRow) {
        if (ps->st.column_type(0) != rt::kCellNull) found = std::string(ps->st.column_text(0));
    } else if (rc != rt::kStepDone) {
        failed = true;
    }
    c.release(ps);
    c.count_statement();
    if (found && (!bindable_code(*found) || rt::clip(*found) != *found)) {
        failed = true;
        found.reset();
    }
    return found;
}

std::optional<std::string> next_value(const std::string& column, const std::string& fixed,
                                      const std::vector<std::string>& values,
                                      const std::optional<std::string>& after, bool& failed) {
    return bound_value(true, column, fixed, values, after, failed);
}

// Whether the lines whose earlier columns hold `fixed` all hold `value` in `column`.
bool only_value(const std::string& column, const std::string& fixed,
                const std::vector<std::string>& values, const std::string& value, bool& failed) {
    const std::optional<std::string> least =
        bound_value(true, column, fixed, values, std::nullopt, failed);
    if (failed || least != value) return false;
    return bound_value(false, column, fixed, values, std::nullopt, failed) == value;
}

// Each value of `column` among the lines whose earlier columns hold `fixed`, in order.
std::vector<std::string> values_of(const std::string& column, const std::string& fixed,
                                   const std::vector<std::string>& values, bool& failed) {
    std::vector<std::string> out;
    std::optional<std::string> v;
    while (!failed && (v = next_value(column, fixed, values, v, failed))) out.push_back(*v);
    return out;
}

std::string literal_list(const std::set<std::string>& values) {
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ", ") + FNSQLFMT(v);
    return list;
}

}  // namespace

std::string month_lines_by_period_index(std::string_view ano, std::string_view mes,
                                        std::string_view periodo) {
    bool failed =
        !bindable_code(ano) || !bindable_code(mes) || (!periodo.empty() && !bindable_code(periodo));
    std::set<std::string> periods, types, classes;
    const std::string month = "MLQ.PERIODO = ?1 AND MLQ.MES = ?2 AND MLQ.ANO = ?3";
    // Whether the movement holds any other month: when it holds this one alone, each
    // employee's lines are the month's already.
    bool other_months = false;
    const std::vector<std::string> all_periods =
        failed ? std::vector<std::string>{} : values_of("PERIODO", "", {}, failed);
    for (const std::string& p : all_periods) {
        if (failed || other_months) break;
        other_months = !only_value("MES", "MLQ.PERIODO = ?1", {p}, rt::clip(mes), failed) ||
                       !only_value("ANO", "MLQ.PERIODO = ?1 AND MLQ.MES = ?2", {p, rt::clip(mes)},
                                   rt::clip(ano), failed);
    }
    if (failed || !other_months) {
        rt::clear_error();
        return {};
    }
    for (const std::string& p : all_periods) {
        // A period asked for is the index's value as it is, or the month is named as it was.
        if (!periodo.empty() && p != rt::clip(periodo)) continue;
        const std::vector<std::string> at = {p, rt::clip(mes), rt::clip(ano)};
        for (const std::string& t : values_of("TIPO_NOM", month, at, failed)) {
            std::vector<std::string> of = at;
            of.push_back(t);
            const std::vector<std::string> c =
                values_of("CLASE_NOM", month + " AND MLQ.TIPO_NOM = ?4", of, failed);
            if (c.empty()) continue;
            periods.insert(p);
            types.insert(t);
            classes.insert(c.begin(), c.end());
        }
    }
    rt::clear_error();
    if (failed || periods.empty()) return {};
    return "MLQ.PERIODO IN (" + literal_list(periods) +
           ") AND MLQ.MES = " + FNSQLFMT(std::string(mes)) +
           " AND MLQ.ANO = " + FNSQLFMT(std::string(ano)) + " AND MLQ.TIPO_NOM IN (" +
           literal_list(types) + ") AND MLQ.CLASE_NOM IN (" + literal_list(classes) + ")";
}
