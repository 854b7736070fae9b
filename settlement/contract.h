// What every settlement policy relies on when the concept loop calls it, and the helpers
// the policies share to read their concept variables and write their trace lines.
//
// On entry: GLO.TAB_C's buffer holds the concept (TBC.REDONDEO and TBC.PROMPRORRATEO set
// for this employee); LQE's buffer the header being computed (its retirement date one day
// later when VLD.F_RET_INCL is "S", the service time, the monthly salary, the reconciled
// hire date and the severance figures zeroed); EMP's buffer the employee; LQD's buffer the
// concept's hand-entered line of this retirement date, or nothing; GLO.W_T_DEV the
// settlement's hand-entered earnings so far; the period of the retirement date and the
// accumulation period (ZELOT::MOD); the employee's accumulations, novelties, salary values,
// affiliations and Sundays; GLO.TAB_D empty, GLO.MLQBASE, GLO.MLQPRO_BASE, MOD.AUSEUA and
// MOD.AUSETTL 0, GLO.W_CCOSTO blank, LDV.SAL_PRO_CPT and LDV.SAL_PRO_LIQ the monthly
// salary.
//
// A policy reads its settings as the concept's "Ldf:" variables, writes each result
// through GRABARLQD, hands the header its figures only through the LDV group (anything
// else it changes in the header is replaced by the header's rewrite), leaves LQE.CNS and
// the employee's code in their buffers, and reports its problems as trace lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "settlement/zelot.h"

namespace settlement {

// The current concept's variable as stored, cut to the field's width.
std::string variable(std::string_view name, std::size_t width);
// The current concept's variable read with the grouping relation ("Ag"), as the settings
// that name a concept grouping are, cut to the field's width.
std::string grouped_variable(std::string_view name, std::size_t width);
// The variable clipped; and clipped and upper-cased.
std::string variable_clipped(std::string_view name, std::size_t width);
std::string variable_upper(std::string_view name, std::size_t width);
// The variable as a number (blank or not a number: 0), divided by its scale in decimal
// arithmetic ("2500" at 10000 is 0.25).
double variable_number(std::string_view name, double scale = 1);
// A REAL stored into a LONG: its whole part, cut toward zero.
std::int32_t to_long(double v);

// The current concept's "Ldf:Debug" switch (non-zero: the policy's trace lines).
bool debug_on();
// One trace line of a policy: labels each followed by its value, as given.
void trace(std::string_view line);

// A statement a policy could not send or read to its end: the statement goes to the
// clipboard and the text to the runtime's stop, or, under the web host, to one counted trace
// line, and the run goes on.
void statement_failed(const std::string& text, const std::string& statement);

// Stamps the average's worksheet row of the employee and concept being settled, in the
// run's period, with a kind of concept and its days (through O_ACTMEFT); `debug` is the
// policy's debug switch, of which its last digit travels with the row.
void stamp_average_row(std::string_view kind, double days, int debug);

// The first day of the header's last paid payroll period (LQE.PER_PRO_ULP of the
// employee's payroll type and class), no date when there is none; a statement that fails
// stops the run with its code, " CPR  " and the driver's message. `debug` traces the
// statement.
rt::Date start_of_last_paid_period(bool debug);

// The member concepts of a concept grouping (CAD), in concept order; a statement that fails
// stops the run with its code, a blank and the driver's message. `debug` traces the
// statement.
std::vector<std::string> grouping_members(std::string_view grouping, bool debug);

// The hand-entered line first: true when the concept's line in LQD's buffer was entered by
// hand or already carries a positive value, so the policy computes nothing of its own.
bool hand_entered_line_governs();

}  // namespace settlement
