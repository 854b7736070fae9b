// The integral salary marked once, on the employee (EMP.REL_LABORAL equal to the year's
// REL_SALIN): the salary history's type and the affiliations' mark agree with it, and an
// integral salary is at least thirteen minimum wages of its year.
#pragma once

#include "setup/import/import.h"

namespace import {

// The employee row in EMP's buffer against his salary history and affiliations already in.
bool check_integral_employee(const RowCheck& row);
// The salary history row in HSL's buffer against its employee.
bool check_integral_salary(const RowCheck& row);
// The affiliation row in ESE's buffer against its employee.
bool check_integral_affiliation(const RowCheck& row);

}  // namespace import
