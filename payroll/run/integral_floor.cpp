// An integral salary below thirteen minimum wages is computed as it is and counted as a
// failure of the run naming the employee.
#include <string>
#include <vector>

#include "common/integral_salary.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "payroll/integral_salary.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {
// One list serves the three functions below: the check appends to it, the getter lends a reference
// to it and the clear empties it.
std::vector<RUVAK::IntegralShortfall> shortfalls;
const rt::KeptPerRun kept_shortfalls(shortfalls);
}  // namespace

namespace RUVAK {

const std::vector<IntegralShortfall>& integral_shortfalls() {
    return shortfalls;
}

void clear_integral_shortfalls() {
    shortfalls.clear();
}

// Reads the employee and the parameters from the current EMP and VSY records, so both must be
// loaded before the call. With REL_SALIN blank nobody is checked.
void check_integral_floor(double monthly_salary) {
    if (VSY.REL_SALIN.blank() || !rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) return;
    const double floor = integral_salary_floor(VSY.SAL_MIN_LEGA);
    // Rounding to cents comes first: against a floor of 13000000, a salary of 12999999.996 becomes
    // 13000000.00 and passes.
    if (floor <= 0 || !(rt::round_to(monthly_salary, 0.01) < floor)) return;
    const std::string employee = EMP.EMPLEADO.clip();
    // A repeated call for an employee already listed adds no second entry, trace line or failure.
    for (const IntegralShortfall& s : shortfalls) {
        if (s.employee == employee) return;
    }
    shortfalls.push_back({employee, monthly_salary, floor, VSY.SAL_MIN_LEGA});
    rt::append_trace_line("Empleado " + employee + ": salario integral " +
                          rt::num_text(monthly_salary) + " menor que trece salarios mínimos " +
                          rt::num_text(floor));
    rt::count_failure();
}

}  // namespace RUVAK
