// The posting of the payroll adjustments (AJE) of one payroll period into the accounting
// movement (MCN) under one accounting period.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DEMLA {

// What the last adjustment posting did.
struct AdjustmentPosting {
    bool ran = false;                // false: the calendars refused the run (notes say why)
    std::string refusal;             // another run of its scope held it: who (nothing written)
    std::string status;              // "OK Procesado" or "No Procesado"
    std::string docto_ref;           // "AJTE" + type + class, at most 8 characters
    long deleted = 0;                // lines of the earlier posting removed
    long written = 0;                // lines written
    long failures = 0;               // failures counted during the run
    bool cancelled = false;          // the person cancelled it while it wrote: all undone
    std::vector<std::string> notes;  // why it was not posted, the lines refused
};
const AdjustmentPosting& last_adjustment_posting();

// The 23-character text of the web host: payroll type (4), class (4), year (4), month (2),
// period (2), "Usar Parametrizacion de Nomina Normal ?" (1, a digit), accounting year (4)
// and month (2).
std::string adjustment_request(std::string_view type, std::string_view klass, std::string_view year,
                               std::string_view month, std::string_view period, bool payroll_rules,
                               std::string_view accounting_year, std::string_view accounting_month);

// Posts the adjustments of the payroll period the text names: under the web host at once and
// without questions. The deletion of the earlier posting and the new lines are one
// transaction.
void WICCONTAJE(std::string_view text);

// The run "Aceptar" starts, with the payroll period and the accounting period already in the
// globals: the question on an earlier posting goes to the user outside the web host.
void post_adjustments(bool payroll_rules, bool external_library = false);

// The window "Proceso de Contabilización de Ajustes": the payroll, the payroll period and
// the accounting period, the two check boxes; "Aceptar" posts once and closes it.
void run_adjustment_window();

// The value of "CntNormal:AJE" (created with its default "N" when missing).
std::string adjustment_payroll_rules_setting();

}  // namespace DEMLA
