// What a self-assessment novelty (NVS) keeps of its employee from when it was recorded.
#pragma once

namespace contributions {

// The employee's structure in EMP's buffer (payroll type and class, relations, area, cost
// centre, contract, contributor type...) copied into the same-named fields of NVS's buffer.
void take_employee_fields();

}  // namespace contributions
