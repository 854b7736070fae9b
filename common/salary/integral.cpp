// The integral salary's floor and the yearly values that mark and bound it.
#include <string>
#include <string_view>

#include "common/integral_salary.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

double integral_salary_floor(double minimum_wage) {
    return minimum_wage > 0 ? 13 * minimum_wage : 0;
}

namespace {

// The first row's three first columns as text; false when the statement cannot be read.
bool first_row(const std::string& sql, std::string& a, std::string& b, std::string& c,
               bool& found) {
    rt::Connection& conn = rt::thread_connection();
    rt::PreparedStatement* ps = conn.acquire(sql);
    if (!ps) return false;
    const int rc = ps->st.step();
    found = rc == rt::kStepRow;
    if (found) {
        a = rt::clip(ps->st.column_text(0));
        b = rt::clip(ps->st.column_text(1));
        c = rt::clip(ps->st.column_text(2));
    }
    conn.release(ps);
    return rc == rt::kStepRow || rc == rt::kStepDone;
}

}  // namespace

bool integral_year(std::string_view year, IntegralYear& out) {
    out = IntegralYear{};
    const std::string asked = rt::clip(year);
    std::string found_year, relation, wage;
    bool found = false;
    if (!first_row("SELECT ANO, REL_SALIN, SAL_MIN_LEGA FROM VSY WHERE ANO <= " +
                       rt::sql_text_literal(asked) + " ORDER BY ANO DESC",
                   found_year, relation, wage, found)) {
        return false;
    }
    if (found && found_year == asked) {
        out.year = out.relation_year = found_year;
        out.relation = relation;
        out.minimum_wage = rt::to_number(wage);
        return true;
    }
    // A year not opened: its legal minimum wage when the configuration knows it (a year of
    // an employee's history), the mark of the latest year opened before it or, before the
    // first one, of the first.
    std::string esso_year, esso_key, esso_wage;
    bool known = false;
    if (!first_row("SELECT ANO, SERVICIO, VALOR1 FROM ESSO WHERE ANO = " +
                       rt::sql_text_literal(asked) + " AND SERVICIO = 'SALARIOS'",
                   esso_year, esso_key, esso_wage, known)) {
        return false;
    }
    if (!found && !first_row("SELECT ANO, REL_SALIN, SAL_MIN_LEGA FROM VSY ORDER BY ANO",
                             found_year, relation, wage, found)) {
        return false;
    }
    out.relation = found ? relation : std::string();
    out.relation_year = found ? found_year : std::string();
    if (known && rt::to_number(esso_wage) > 0) {
        out.year = asked;
        out.minimum_wage = rt::to_number(esso_wage);
    } else if (found && found_year < asked) {
        // A year after the last one opened reads the last one's minimum wage.
        out.year = found_year;
        out.minimum_wage = rt::to_number(wage);
    }
    return true;
}

std::string pesos_text(double amount) {
    const long long cents = rt::to_whole(rt::round_to(amount * 100, 1));
    const long long all = cents < 0 ? -cents : cents;
    std::string whole = std::to_string(all / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ".");
    std::string out = std::string(cents < 0 ? "-" : "") + "$ " + whole;
    if (all % 100 != 0) out += (all % 100 < 10 ? ",0" : ",") + std::to_string(all % 100);
    return out;
}
