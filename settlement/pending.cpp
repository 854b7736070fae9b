// Routines of the final settlement built by later work; each records nothing yet.
#include <cstdint>
#include <string_view>

#include "runtime/dates.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/benefits/vacation_bonus/ldf16.h"
#include "settlement/earnings/day_value/ldf92.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

void LDF29() {}  // will pay the Sundays and holidays of the last weeks
void LDF94() {}  // will withhold the income tax by its variant
void LDF95() {}  // will take the benefit plans
// will record the concepts triggered by the novelties or lines, one per cost centre
void day_value::DISPARACPT(Ldf92&) {}
// will pay the bonus vacation record by vacation record; pays nothing yet
void vacation_bonus::DIAVACR(Ldf16&) {}

// The dismissal indemnity's table variants; until built, each takes the legal rule.
// will interpolate between whole years
void indemnity::ESPECIAL_(Ldf05& p) {
    p.LEGAL_();
}
// will pay the days of the range of the service days
void indemnity::REPUBLICAD(Ldf05& p) {
    p.LEGAL_();
}
// will pay a rate per year of service, another one up to a limit of days
void indemnity::PANAMA(Ldf05& p) {
    p.LEGAL_();
}
// will pay the whole years from the table and the rest as a fraction of a year
void indemnity::IND_TRUVEL(Ldf05& p) {
    p.LEGAL_();
}

// clang-format off
// The base-type policy's base types of later work: each ends the concept without a line.
// will take the reported value less the month's payments
void basetype::TPBASEMAN(Ldf90& p) { p.ERROR = 1; }
// will take the flexible share of the settlement lines
void basetype::TPBASEFLE(Ldf90& p) { p.ERROR = 1; }
// will add the month's payroll and the vacation days' variable salary
void basetype::TPBASE_BM(Ldf90& p) { p.ERROR = 1; }
// will value a fixed value per reported unit
void basetype::TPBASE_VFN(Ldf90& p) { p.ERROR = 1; }
// will value reported hours at the monthly salary over a divisor
void basetype::TPBASE_PP(Ldf90& p) { p.ERROR = 1; }
// will cap the reported value at the prorated minimum
void basetype::TPBASE_DB(Ldf90& p) { p.ERROR = 1; }
// will take the reported value less another grouping
void basetype::TPBASE_DA(Ldf90& p) { p.ERROR = 1; }
// will take the prorated minimum of the period less what was paid
void basetype::TPBASE_DBO(Ldf90& p) { p.ERROR = 1; }
// will take the prorated minimum of the month less what was paid
void basetype::TPBASE_AMD(Ldf90& p) { p.ERROR = 1; }
// will apply the equality percentage to the grouping's base
void basetype::TPBASE_FI(Ldf90& p) { p.ERROR = 1; }
// will take the advances to deduct
void basetype::TPBASE_DAN(Ldf90& p) { p.ERROR = 1; }
// will take the greatest withholding line of the grouping
void basetype::RETENCION_LQD(Ldf90& p) { p.ERROR = 1; }
// will take the non-salary payments above their share
void basetype::TPBASE_BNS(Ldf90& p) { p.ERROR = 1; }
// will take the greater withholding less what was deducted
void basetype::TPBASE_RETA(Ldf90& p) { p.ERROR = 1; }
// will withhold by the employee's procedure, with refund lines
void basetype::TPBASE_RETP(Ldf90& p) { p.ERROR = 1; }
// will value the rest hours earned
void basetype::TPBASE_COM(Ldf90& p) { p.ERROR = 1; }
// will withhold the retirement month, transitory against minimum
void basetype::TPBASE_RETF(Ldf90& p) { p.ERROR = 1; }
// will adjust last month's payments to a table percentage
void basetype::TPBASE_SV(Ldf90& p) { p.ERROR = 1; }
// will value the settled hours to pay
void basetype::TPBASE_INCE(Ldf90& p) { p.ERROR = 1; }
// will take the reported value times an employee variable
void basetype::TPBASE_EMV(Ldf90& p) { p.ERROR = 1; }
// will look up a table value for an employee variable
void basetype::TPBASE_TIMP(Ldf90& p) { p.ERROR = 1; }
// will look up a table in two steps by two employee variables
void basetype::TPBASE_TIM2(Ldf90& p) { p.ERROR = 1; }
// will take the reported value times the seniority factor
void basetype::TPBASE_TAG(Ldf90& p) { p.ERROR = 1; }
// will take a table percentage by the salary in minimum wages
void basetype::TPBASE_TIC(Ldf90& p) { p.ERROR = 1; }
// will take the flexible part of the salary
void basetype::TPBASE_FLEX(Ldf90& p) { p.ERROR = 1; }
// will top the month's pay up to the minimum wage
void basetype::AJUSTAR_MINIMO_PELOX(Ldf90& p) { p.ERROR = 1; }
// will average a grouping over the unpaid days of the month
void basetype::OSALPRODIAS(Ldf90& p) { p.ERROR = 1; }
// will value the paid grouping's daily value at an interest rate
void basetype::TPBASE_BDM(Ldf90& p) { p.ERROR = 1; }
// will take the paid value times the paid days
void basetype::TPBASE_IBCM(Ldf90& p) { p.ERROR = 1; }
// will take the paid value above a cap in UVT
void basetype::TPBASE_DIFM(Ldf90& p) { p.ERROR = 1; }
// will value hours at the month's base of the grouping
void basetype::TPBASE_NLC(Ldf90& p) { p.ERROR = 1; }
// will take the monthly salary of a special payment
void basetype::TPBASE_SPC(Ldf90& p) { p.ERROR = 1; }
// clang-format on
