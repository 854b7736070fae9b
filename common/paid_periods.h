// What the payroll's own periods paid an employee who leaves: the normal period of his
// payroll that holds a day, and the last one, closed or not, whose payroll results name him.
// The retirement and the final settlement read them, so that no day is paid twice.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace paid_periods {

struct Period {
    std::string year, month, period;  // as the calendar keeps them ("2027", "01", "2")
    rt::Date first, last;
    bool closed = false;
    bool found() const { return !year.empty(); }
    // Year, month and period run together, as a settlement header names them ("2027012").
    std::string joined() const { return year + month + period; }
    // "2027-01-2", as the office reads it.
    std::string shown() const { return year + "-" + month + "-" + period; }
};

// The normal period (TIPOPERIODO blank) of the payroll type and class that holds the day,
// or none. False when the calendar could not be read.
bool holding(std::string_view payroll_type, std::string_view payroll_class, rt::Date day,
             Period& found);

// The latest normal period of the payroll whose results (MLQ) name the employee: closed
// ones only, or open ones only; or a closed one whose results or accumulations (ACU) name him,
// the history brought from the former system among them, which has no results (what a
// retirement recorded reads). None when there is no such period. False when the database
// could not be read.
enum class Which { Closed, Open, ClosedOrAccumulated };
bool last_paying(std::string_view employee, std::string_view payroll_type,
                 std::string_view payroll_class, Which which, Period& found);

}  // namespace paid_periods
