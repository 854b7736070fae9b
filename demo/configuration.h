// The demo company's parts over the standard configuration, which `nomina init` loads from its
// files (reference/standard/): the demo adds its employees, their situations and its own rows.
#pragma once

namespace demo {

// Each part: without `people` nothing beyond the standard files, with it the demo's own rows
// (each make_*_demo of the same name is the part with its people).
bool make_periods_rows(bool people);
bool make_conceptvars_rows(bool people);
bool make_contributions_rows(bool people);
// The self-assessment's services, risk classes, contributor type, novelty codes and their
// columns, parameters and solidarity-fund table; with `people` the demo's administrators,
// reported salaries and December's novelties too.
bool make_selfassessment_rows(bool people);
// The integrated return's parafiscal rows and their base grouping, the identity document's
// code and the contributor type as the return reads them; with `people` the demo's family
// fund, named by its rows and its employees.
bool make_integrated_rows(bool people);
// The final settlement's contract types and retirement reasons, its settings (the retirement
// day counted, years of 360 days since the last consolidation of severance) and the two
// minimum wages of the transport subsidy's cap; with `people` the demo's novelty codes,
// Hugo Mejía's pending settlement and an agreement.
bool make_settlement_rows(bool people);

}  // namespace demo
