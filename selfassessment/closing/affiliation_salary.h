// The affiliation salary update both closings make from a permanent salary change: the
// previous reported salary kept, the new one and its date written back.
#pragma once

#include <cstdint>

#include "runtime/dates.h"

namespace QIRNA {

enum class SalaryUpdate { Kept, Changed, Failed };

// Salary types whose reported salary no novelty changes (2 variable, 3 and 6); a fixed
// salary (1) takes its raise like any other.
bool salary_type_kept(std::int16_t type);
// The new salary of the permanent change in NVS's buffer: its value; rows written before
// it was kept there carry it in the salary.
double novelty_new_salary();
// The affiliation in ESE's buffer given `salary` from `from`: kept for a salary type that
// keeps it, a salary of 0 or less, or an affiliation that already reports that salary from
// that date (a closing run again); otherwise written back and listed in MOD.closing.
// Failed: the database refused the write (the error state says why).
SalaryUpdate update_affiliation_salary(double salary, rt::Date from);

}  // namespace QIRNA
