// The novelty report: the window "Informe de Novedades" with the period, the ranges of
// administrator, branch, service and novelty code and the choice of an employee
// classification; the report of the month's novelties grouped by administrator, branch,
// service and classification value, with the sums of their values and the preview's list
// export.
#pragma once

namespace BENO2 {

// The window; its answer.
int AUT610();
// The report over the module's ranges, GLO.FILTRADO and GLO.ORDEN; the global response.
int AUT610R();

}  // namespace BENO2
