// The days an employee spends on a vacation in time, read straight from the vacation
// records (no table buffer or read in progress is touched): what an incapacity or an
// absence on the same days must not be paid or taken off again for.
#include "common/enjoyed_vacation.h"

#include <string>
#include <utility>
#include <vector>

#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/text.h"

std::vector<std::pair<rt::Date, rt::Date>> enjoyed_vacation_ranges(std::string_view employee,
                                                                   rt::Date from, rt::Date to) {
    std::vector<std::pair<rt::Date, rt::Date>> ranges;
    if (!from || !to || to < from) return ranges;
    // A vacation acted on (state 1, 2 or 3) with its real leave and return: its days run
    // from the leave to the day before the return. One text for every employee and period,
    // the values bound: prepared once on the connection.
    static const std::string sql =
        "SELECT F_SAL_R, F_REG_R FROM VAC WHERE EMPLEADO = ?1 AND ESTADO IN ('1', '2', '3') "
        "AND F_SAL_R <= ?2 AND F_REG_R > ?3 ORDER BY F_SAL_R";
    rt::Connection& conn = rt::thread_connection();
    rt::PreparedStatement* ps = conn.acquire(sql);
    if (!ps) return ranges;
    ps->st.bind_text(1, rt::clip(employee));
    ps->st.bind_text(2, rt::sql_date_text(to));
    ps->st.bind_text(3, rt::sql_date_text(from));
    while (ps->st.step() == rt::kStepRow) {
        const rt::Date leave = rt::date_from_sql_text(ps->st.column_text(0));
        const rt::Date back = rt::date_from_sql_text(ps->st.column_text(1));
        if (!leave || !back || back <= leave) continue;
        const rt::Date first = leave > from ? leave : from;
        const rt::Date last = back - 1 < to ? back - 1 : to;
        if (first <= last) ranges.emplace_back(first, last);
    }
    conn.release(ps);
    return ranges;
}

bool on_enjoyed_vacation(const std::vector<std::pair<rt::Date, rt::Date>>& ranges, rt::Date day) {
    for (const auto& [first, last] : ranges)
        if (first <= day && day <= last) return true;
    return false;
}
