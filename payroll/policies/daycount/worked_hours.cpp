#include "payroll/policies/daycount/worked_hours.h"

#include <algorithm>
#include <string>

#include "common/commercial_dates.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace daycount_worked {

double worked_hours(double paid_hours) {
    rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    if (EMP.F_INGRESO && EMP.F_INGRESO > from) from = EMP.F_INGRESO;
    if (EMP.F_RETIRO && EMP.F_RETIRO < to) to = EMP.F_RETIRO;
    if (!from || !to || to < from) return 0;
    const std::string ordinary = rt::clip(VSY.CLASE_DIA.str());
    double working_days = 0;
    for (rt::Date d = from; d <= to; ++d) {
        if (rt::clip(O_TOMTIP(d)) == ordinary) working_days += 1;
    }
    // The stretch's hours as the basic salary pays them (months of 30 days, at most a
    // period): what it paid short of them is time not worked.
    const double period_hours = TNM.DIAS_P * TNM.HRS_DIA;
    const double stretch_hours =
        std::min(period_hours, commercial_dates_in(from, to) * TNM.HRS_DIA);
    const double not_paid = std::max(0.0, stretch_hours - paid_hours);
    return std::max(0.0, working_days * TNM.HRS_DIA - not_paid);
}

}  // namespace daycount_worked
