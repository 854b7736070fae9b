// The free numbered variables of the period calendar, the employee and the yearly system
// record.
#include <limits>

#include "common/bram.h"
#include "common/variables.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

namespace {

// A variable as a whole number: the fraction is cut toward zero, and a value beyond what
// a LONG holds gives the nearest it can hold, so no digit of a large variable is lost to a
// picture's width.
std::int32_t whole_number(double v) {
    const long long w = rt::to_whole(v);
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(w < lo ? lo : (w > hi ? hi : w));
}

double period_variable(long n) {
    const double* const all[] = {&CPR.VAR_PER_01, &CPR.VAR_PER_02, &CPR.VAR_PER_03, &CPR.VAR_PER_04,
                                 &CPR.VAR_PER_05, &CPR.VAR_PER_06, &CPR.VAR_PER_07, &CPR.VAR_PER_08,
                                 &CPR.VAR_PER_09, &CPR.VAR_PER_10};
    return *all[n - 1];
}

}  // namespace

std::int32_t LEERVRBPRD(std::uint8_t n) {
    if (n < 1 || n > 10) return 0;
    rt::OpenedHere cpr(CPR);
    if (!fetch_current_period()) return 0;
    return whole_number(period_variable(n));
}

std::string LEERCNDPRD(std::uint8_t n) {
    if (n < 1 || n > 10) return "0 ";
    rt::OpenedHere cpr(CPR);
    if (!fetch_current_period()) return "0 ";
    return rt::fit_fixed(CPR.condition(n)->str(), 2);
}

double LEERVRBTRB(std::uint8_t n) {
    const double* const all[] = {&EMP.VAR_TRA_01, &EMP.VAR_TRA_02, &EMP.VAR_TRA_03, &EMP.VAR_TRA_04,
                                 &EMP.VAR_TRA_05, &EMP.VAR_TRA_06, &EMP.VAR_TRA_07, &EMP.VAR_TRA_08,
                                 &EMP.VAR_TRA_09, &EMP.VAR_TRA_10};
    return n >= 1 && n <= 10 ? *all[n - 1] : 0.0;
}

std::int32_t LEERVRBSYS(std::uint8_t n) {
    const double* const all[] = {&VSY.VAR_SYS_01, &VSY.VAR_SYS_02, &VSY.VAR_SYS_03,
                                 &VSY.VAR_SYS_04, &VSY.VAR_SYS_05, &VSY.VAR_SYS_06};
    return n >= 1 && n <= 6 ? whole_number(*all[n - 1]) : 0;
}
