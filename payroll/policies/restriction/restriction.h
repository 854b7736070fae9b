// What the restriction step and its policies share: the step's trace, the entry each policy
// call adds to the step's queue, and the whole-period routines of the policies that pay the
// payroll periods a vacation covers in advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace restriction {

// Appends the line to the trace file while the step's trace switch (RUVAK::MOD.RT_DEBUG)
// is on.
void debug(std::string_view line);
bool debugging();
// n / d; when d is 0 the quotient is 0 and one trace line names the routine, the employee
// and the concept (a payroll type without days or hours pays nothing instead of a value
// that is not a number).
double quotient(double n, double d, std::string_view routine);
// Adds the policy call's QRCALL entry from the globals as the policy leaves them: the
// concept's codes, GLO.W_VLR_PRO, GLO.W_VLR_LIQ, GLO.W_VAC, `vernov` and GLO.STRING clipped.
void add_entry(std::uint8_t vernov);
// The concept code of the current entry.
std::string concept_code();
// The current entry's concept variable `name` (relation and argument "No"), clipped and cut
// to `width` characters; and the same variable as a number.
std::string setting(std::string_view name, std::size_t width);
double setting_number(std::string_view name);

// The whole-period routines of one policy call, on that call's own locals: the range of
// days to pay in advance, the day whose payroll period is searched and the period found.
struct WholePeriods {
    rt::Date FchIni{}, FchFnl{}, FchBsq{};
    rt::Date FchIniCPR{}, FchFnlCPR{};
    double DiaPrd = 0;
    double P = 0;
    // The variant of the policy that pays whole periods with compensation.
    rt::Date VEFC_INI{}, VEFC_FIN{};
    double D = 0;
    bool per_comp = false;         // its "Rt:PerComp" is "S"
    bool leave_condition = false;  // the policy that moves the dates only for a later leave

    // The period of the employee's payroll type and class that contains FchBsq (or the next
    // one when the day falls between periods) into FchIniCPR / FchFnlCPR; unchanged when no
    // period ends on or after it.
    void BUSCARCPR();
    // FchIni and FchFnl moved to period boundaries by the half-period rule.
    void CAMBIARFCH();
    // The current period plus the whole periods up to the return, paid in advance.
    void REG_SEC();
    // The same routines in the compensation variant.
    void BUSCARCPRPNN();
    void REG_NOR();
    void CAMBIARFCHPNN();
    void REG_SECPNN();
    // Adds TNM.HRS_DIA to GLO.W_HRS for each vacation day of the step's day vector from
    // VEFC_INI to VEFC_FIN and blanks the day so that no later call counts it again.
    void CONTAR_VFECDISFRUTADOS();
    // The advance of P whole periods (the last step of REG_SEC and REG_SECPNN).
    void pay_periods(bool traced);
};

}  // namespace restriction
