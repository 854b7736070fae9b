// The special export of the accounting movement: one TAB-separated line per group of a
// month's movement, from grouped SQL, without export policies (EXPMCNESP), and its window
// "Exportación Distribución Contable" (WINPLANO). Everything passes through the module's
// variables and the context globals.
#pragma once

#include <string>
#include <vector>

namespace DEMLA {

// What the last special export did, for the window, the host and the tests.
struct SpecialOutcome {
    bool ran = false;                       // false: nothing read (no movement at all)
    std::string refusal;                    // why nothing was exported
    std::string file;                       // the file written
    bool fees = false;                      // the fees layout of the voucher
    long rows = 0;                          // rows of the statement read
    std::vector<std::string> lines;         // the lines written, in order
    std::vector<std::string> always_lines;  // the trace lines written whatever the switch
    std::string statement;                  // the statement sent
    long failures = 0;
};
const SpecialOutcome& last_special_export();

// The special export: the month (and payroll period) of the module's choices into the file
// named by TOSK::MOD.OUPUT. A failure stops it with the earlier file kept.
void EXPMCNESP();

// What the last special export window did.
struct SpecialWindowOutcome {
    bool opened = false;
    bool exported = false;           // the export ran from "Generar"
    std::string refusal;             // why nothing was exported
    std::vector<std::string> lines;  // its trace header
};
const SpecialWindowOutcome& last_special_window();

// "Exportación Distribución Contable": the window of the special export.
void WINPLANO();

}  // namespace DEMLA
