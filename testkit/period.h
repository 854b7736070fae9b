// December 2026's fortnights as the tests set them up: the run's period globals with the
// payroll type's row, and the closed first fortnight that a second period reads back.
#pragma once

#include <string>

namespace testkit {

// The run's globals on a fortnight of December 2026 of payroll type "01" and class "01":
// the first (1 to 15 December) or the second (16 to 31) of the month's two periods, the
// month's dates around it, and the payroll type's row (TNM) of 15-day periods of
// `hours_a_day` hours, `hours_a_month` hours a month.
void set_december_fortnight(int fortnight = 1, double hours_a_day = 7, double hours_a_month = 210);

// Records what `employee` accumulated under `concept_code` in December 2026's first
// fortnight (payroll 01/01): `value` over `hours`. A failure fails the test; the run's
// cache of accumulations is the caller's to empty.
bool put_first_fortnight(const std::string& employee, const std::string& concept_code, double value,
                         double hours = 0);
// Marks December 2026's first fortnight closed in the calendar (CPR), so that the month's
// later period counts it; a failure fails the test.
bool close_first_fortnight();

}  // namespace testkit
