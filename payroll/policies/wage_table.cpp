/*
 * Turns a monthly salary into the share its bracket gives: O_TABIMP finds the bracket, TIM's
 * buffer supplies the percentage, and the minimum wage is read and compared only when the caller
 * asks for the floor.
 */
#include "payroll/policies/wage_table.h"

#include "common/incometax.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/tim.h"
#include "runtime/numbers.h"

namespace policy {

TableSalary monthly_salary_by_table(std::string_view table, double monthly_salary,
                                    bool floor_at_minimum) {
    TableSalary r;
    if (O_TABIMP(table, monthly_salary) != 0) r.percentage = TIM.VAR_IMP_01 / 100;
    r.salary = monthly_salary * r.percentage;
    if (!floor_at_minimum) return r;
    r.minimum = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SALARIOS"));
    if (r.minimum > 0 && r.minimum > r.salary) {
        r.salary = r.minimum;
        r.floored = true;
    }
    return r;
}

}  // namespace policy
