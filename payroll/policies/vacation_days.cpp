// Vacation days inside a range of dates and their February completion.
#include "payroll/policies/vacation_days.h"

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/vac.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_days {

bool count(rt::Date from, rt::Date to, std::string_view day_type, bool commercial,
           const std::function<double()>& per_row,
           const std::function<void(const std::string&)>& trace, double& days,
           std::string& statement) {
    // Filled before sending so that the caller can report the statement when it is refused. It
    // carries no dates: the range is applied row by row below.
    statement = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) return false;
    while (VAC.next()) {
        if (VAC.ESTADO.blank()) continue;
        // A row returning exactly on `from` passes this test, yet its last leave day is the day
        // before, so it adds no days of its own. `per_row` is still called for it.
        if (VAC.F_REG_R < from || VAC.F_SAL_R > to) continue;
        const rt::Date first = from > VAC.F_SAL_R ? from : VAC.F_SAL_R;
        const rt::Date last = to < VAC.F_REG_R - 1 ? to : VAC.F_REG_R - 1;
        double row_days = 0;
        for (rt::Date d = first; d <= last; ++d) {
            if (commercial && rt::day_of(d) == 31) continue;
            if (!rt::equal_text(O_TOMTIP(d), day_type)) continue;
            ++row_days;
        }
        // Adds to what the caller passed in, so `days` must start at a known value.
        days += row_days;
        const double extra = per_row();
        days += extra;
        trace(" VAC_ESP " + trace_date(VAC.F_SAL_R) + " " + trace_date(VAC.F_REG_R) + " dias " +
              rt::num_text(row_days) + " febrero " + rt::num_text(extra));
    }
    return true;
}

// Relies on VAC's buffer still holding the row, as it does when called from `per_row`.
double february_completion(std::string_view rule) {
    if (rt::month_of(GLO.F_INICIAL) != 2) return 0;
    const std::string r = rt::upper(rt::clip(rule));
    if (r.empty() || r == "N") return 0;
    if (rt::upper(rt::clip(NOM.CALENDARIO.str())) != "C") return 0;
    // February's end decides the completion: 2 days with 28, 1 with 29. Leave from 20 February
    // 2023 to 5 March 2023 covers the 28th and gets 2.
    const std::int32_t last = O_LASTDAY(GLO.F_INICIAL);
    const rt::Date end = rt::make_date(2, last, rt::year_of(GLO.F_INICIAL));
    // A vacation over the end of February completes the month to 30 days.
    if (VAC.F_SAL_R <= end && VAC.F_REG_R >= end) return 30 - last;
    return 0;
}

}  // namespace vacation_days
