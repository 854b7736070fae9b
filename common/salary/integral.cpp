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

bool integral_year(std::string_view year, IntegralYear& out) {
    out = IntegralYear{};
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps =
        c.acquire("SELECT ANO, REL_SALIN, SAL_MIN_LEGA FROM VSY WHERE ANO <= " +
                  rt::sql_text_literal(rt::clip(year)) + " ORDER BY ANO DESC");
    if (!ps) return false;
    const int rc = ps->st.step();
    if (rc == rt::kStepRow) {
        out.year = rt::clip(ps->st.column_text(0));
        out.relation = rt::clip(ps->st.column_text(1));
        out.minimum_wage = rt::to_number(ps->st.column_text(2));
    }
    c.release(ps);
    return rc == rt::kStepRow || rc == rt::kStepDone;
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
