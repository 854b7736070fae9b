// The adjustment of the parafiscal contributions posted by cost centre for the employees
// who entered and left in the accounting month: each piece of the month between their
// entry and retirement novelties rounded on its own, and the employee's provision line of
// each changed contribution replaced by the recomputed total.
#pragma once

#include <string>
#include <vector>

namespace TOSK {

// What the last run of the adjustment did.
struct ContributionAdjustmentRun {
    bool ran = false;                     // false: the window closed without a run
    std::string refusal;                  // why the window did not open
    std::vector<std::string> parameters;  // PPR codes loaded
    std::vector<std::string> groupings;   // concept groupings loaded
    std::vector<std::string> employees;   // employees worked, in load order
    // Per employee and recomputed contribution: "E010 CCF base 1234000 valor 49300 MUA
    // 1234567 49400".
    std::vector<std::string> recomputed;
    std::vector<std::string> checks;   // the trace lines that ended the run
    std::vector<std::string> reasons;  // why it ended, in the office's words: what to change
    bool no_double_lines = false;      // no employee of the month entered and left: nothing to do
    long deleted = 0;                  // lines of an earlier adjustment and provision lines
    long written = 0;                  // adjustment lines written
    bool undone = false;               // a failed write undid the run
    bool cancelled = false;            // the person cancelled it: undone as well
    long failures = 0;
};
const ContributionAdjustmentRun& last_contribution_adjustment();

// The window "Generación  Ajuste Por Centro de Costo"; GLO.TIPPRV ("P" or "V") and GLO.DSCPRV
// are set by the caller.
void AJUSPRVCCO();

}  // namespace TOSK
