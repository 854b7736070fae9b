// The integral salary marked once, on the employee (EMP.REL_LABORAL equal to the year's
// REL_SALIN): the salary history's type and the affiliations' mark agree with it, and an
// integral salary is at least thirteen minimum wages of its year.
#pragma once

#include <string>
#include <vector>

#include "setup/import/import.h"

namespace import {

// A monthly amount of a row kept per period of its payroll type (TNM.DIAS_P); false when the
// database could not be read.
bool monthly(double period_amount, const std::string& payroll_type, double& out);

// What a blank mark of integral salary stores: the salary history's TPSALARIO in HSL's
// buffer "I" and the affiliation's SAL_INT in ESE's "S" when the employee's labour relation
// is the integral one of the row's year (blank, ordinary, otherwise).
bool integral_salary_mark(const RowCheck& row, std::string& value);
bool integral_affiliation_mark(const RowCheck& row, std::string& value);

// After the employees of an import are written: the salary history rows and affiliations of
// each whose mark is blank carry his integral salary ("I", "S") where his labour relation is
// the integral one of the row's year, so that a relation set after them reaches them.
bool carry_integral_mark(const std::vector<std::string>& employees);

// The employee row in EMP's buffer against his salary history and affiliations already in.
bool check_integral_employee(const RowCheck& row);
// The salary history row in HSL's buffer against its employee.
bool check_integral_salary(const RowCheck& row);
// The affiliation row in ESE's buffer against its employee.
bool check_integral_affiliation(const RowCheck& row);

}  // namespace import
