// The checks every `nomina` command repeats on what the office typed. Each says whether the
// value holds and, when it does not, why in the words the office reads.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace host {

struct GlobalOptions;

// Text that is not empty and holds only the digits 0-9.
bool all_digits(std::string_view text);

// The years a period may be of.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2200;

// The period options as typed, whole: a year of four digits from 1900 to 2200, a month from 1 to 12
// (written with two digits after the check), a period of one or two digits, a payroll type and
// class of 1 to 4 characters. A value the context would cut names another period, whose results a
// run would replace, so it is refused rather than cut.
bool check_period_options(GlobalOptions& o, std::string& why);

// The period in the globals (type, class, year, month, period) is in the payroll calendar;
// its row is then in CPR's buffer.
bool period_in_calendar(std::string& why);
// The refusal of a payroll period the calendar does not have, as the office says it: "el
// periodo «enero de 2027, 1.ª quincena» de la nómina 01/01 no está en el calendario de
// nómina".
std::string payroll_period_missing(const std::string& type, const std::string& payroll_class,
                                   const std::string& year, const std::string& month,
                                   const std::string& period);

// The refusal of a --sucursal that names no branch of the company.
std::string not_a_branch(const std::string& typed);

// An employee code that names an employee of EMP.
bool employee_exists(const std::string& code, std::string& why);

// A date written AAAA-MM-DD or DD/MM/AAAA (day and month with or without their leading
// zero) that the calendar has; no date (0) when it is not one.
rt::Date iso_date(const std::string& text, std::string& why);

// An option given with a value of blanks only, or with none.
bool not_blank(const std::string& option, const std::string& value, std::string& why);

}  // namespace host
