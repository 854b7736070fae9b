/*
 * Derives salary figures from the VSY and EMP buffers as they stand, so the year's values and the
 * employee must be loaded before a call.
 */
#include "payroll/policies/salary_measures.h"

#include <string>

#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "runtime/text.h"

namespace policy {

double named_minimum_wage(std::string_view name) {
    const std::string n = rt::upper(rt::clip(name));
    if (n == "CONVENCIONAL") return VSY.SAL_MIN_CONV;
    if (n == "LEGAL") return VSY.SAL_MIN_LEGA;
    if (n == "EMPRESA") return VSY.SAL_MIN_EMPR;
    return 0;
}

double integral_month_salary(double monthly, std::string_view rule) {
    if (!rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) return monthly;
    const std::string r = rt::upper(rt::clip(rule));
    if (r != "S" && r != "D") return monthly;
    const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    if (factor <= 0) return monthly;
    // With a factor of 30 and 1300 a month, "S" gives 0.7 * 1300 = 910 and "D" gives 1300 / 1.3 =
    // 1000.
    return r == "S" ? (1 - factor / 100) * monthly : monthly / (factor / 100 + 1);
}

}  // namespace policy
