// The closing of the consolidated vacation balances (ECSE) against what the payroll paid:
// per payroll period listed, each employee's payments of one concept grouping applied to his
// open balances, oldest consolidation first.
#pragma once

#include <string>
#include <vector>

namespace TOSK {

// One period of the last closing, as its list entry ended.
struct VacationClosingPeriod {
    std::string type, klass, year, month, period;
    std::string status;          // "Ok Procesado" or "No Procesado"
    bool valid = true;           // its payroll, cycle, class and period exist
    bool closed_before = false;  // its balances were already paid by an earlier closing
    long employees = 0;          // employees whose payments touched a balance
    long balances = 0;           // balances touched
    double applied = 0;          // value applied to the balances
    bool undone = false;         // a failed statement rolled the period back
};
struct VacationClosingRun {
    bool ran = false;       // false: the window did not run "Aceptar"
    std::string refusal;    // why the window did not open or the run ended at once
    std::string grouping;   // "Tosk:AgrupacionECSE" as read
    bool external = false;  // "Utiliza Dll Externo ?" was marked
    std::vector<VacationClosingPeriod> periods;
    long failures = 0;  // failures counted during the run
};
const VacationClosingRun& last_vacation_closing();

// What a closing did, as its command prints it after its heading: the payments' grouping and
// each period with its employees, balances and value applied ("  ningún periodo" when none).
std::vector<std::string> vacation_closing_lines(const VacationClosingRun& run);
// The same as the window ends: the heading of the accounting month, why it did not run, the
// lines above, "Nada que hacer" when no balance was touched; and the failures counted.
std::vector<std::string> vacation_closing_summary(const VacationClosingRun& run,
                                                  const std::string& year, const std::string& month,
                                                  long failures);

// The window "Cierre de Consolidado Vacaciones" (procedure key "Tosk:WicCierreECSE").
void WICCIERREECSE();

}  // namespace TOSK
