// The incapacity report: "Relación de Incapacidades" picks the kind, its selection list of
// administrator and branch pairs runs the report once per pair chosen, and the report lists
// the month's incapacities and maternity leaves of the pair as the form with which the
// employer claims them from the administrator.
#pragma once

#include <string>
#include <vector>

#include "selfassessment/qirna.h"

// The window "Relación de Incapacidades"; its answer.
int AUT670();
// The report for the pair in ESU's buffer and the kind in QIRNA::MOD.ORI_INC.
void OINCAPAC();

namespace BENO2 {
// "Seleccion de Administradoras Sucursal": the pairs of ESU, rebuilt at every opening.
void AUT6701();
}  // namespace BENO2

namespace QIRNA {

// What one pair's report did, for the host to show.
struct IncapacityReportRun {
    std::string entity, branch;
    ReportRecord report;
    // Each detail line: employee, surname, name, certificate type, diagnosis, days, base
    // and value as the report prints them.
    std::vector<std::string> lines;
    // The lines of the destination "Archivo", as written.
    std::vector<std::string> export_lines;
};
std::vector<IncapacityReportRun>& incapacity_report_runs();

}  // namespace QIRNA
