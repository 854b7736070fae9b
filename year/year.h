// A year of the company opened: its payroll calendar per payroll type and class, the
// self-assessment calendar of its months, Colombia's holidays and rest days, and its legal
// values (minimum wage, transport subsidy, tax value unit).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace year {

// Colombia's holidays of a year, by name, on the day they are rested: the fixed ones, those
// Ley 51 de 1983 moves to the following Monday, and those that follow Easter. Eighteen,
// in date order; two of them may fall on one day.
struct Holiday {
    rt::Date date;
    const char* name;
};
std::vector<Holiday> holidays(long year);
// Easter Sunday of a Gregorian year.
rt::Date easter_sunday(long year);

struct LegalValues {
    double minimum_wage = 0;
    double transport_subsidy = 0;
    double tax_value_unit = 0;  // UVT
    // A minimum wage below the latest earlier year's is taken only as a correction of it.
    bool lower_minimum_wage = false;
};

// What a year's opening wrote.
struct Opened {
    long periods = 0;            // payroll calendar (CPR)
    long months = 0;             // self-assessment calendar (CAT)
    long rest_days = 0;          // holidays and Sundays (DNH)
    long legal_values = 0;       // yearly values (ESSO) and the system year (VSY)
    long yearly_settings = 0;    // named parameters' yearly values carried on (VSVV)
    long accounting_months = 0;  // the company's accounting calendar (CPC)
    // The severance's last consolidation (PCE) after the opening: the year before's 31
    // December, or a later one the office had.
    rt::Date last_consolidation{};
};

// The payroll calendar of a year for one payroll type and class: the periods of its latest
// earlier year again, each on the same days of the new year (a month's last day on the new
// month's last day), open; without an earlier year, the fortnights (periods 1 and 2,
// conditions 4 and 1) or the months of the type's days per period. False with `why` when
// the type's periods are neither, or with the thread's error state when a row failed.
bool write_payroll_calendar(long year, std::string_view payroll_type,
                            std::string_view payroll_class, long& written, std::string& why);
// The holidays and then the Sundays of a year in a calendar class (a holiday on a Sunday is
// kept as the Sunday); rows already there are left as they are, but for a holiday that
// is a Sunday.
bool write_rest_days(long year, std::string_view calendar_class, long& written);
// Each half alone: the holidays ("F", a holiday), and the Sundays ("D", not a holiday).
bool write_holidays(long year, std::string_view calendar_class, long& written);
bool write_sundays(long year, std::string_view calendar_class, long& written);
// The self-assessment calendar of the year's twelve months for a form type, with the
// payment deadlines of the following month (its second and sixth working days).
bool write_self_assessment_calendar(long year, std::string_view form_type, long& written);
// One month of it (1 to 12), open.
bool write_self_assessment_month(long year, long month, std::string_view form_type, long& written);
// The year's minimum wage, transport subsidy and UVT (ESSO) and its system year (VSY, the
// latest earlier year's settings with the new minimum wage). A value already there must
// be the same: otherwise false with `why` naming it. A minimum wage below the latest earlier
// year's is refused the same way unless `lower_minimum_wage` says it corrects it.
bool write_legal_values(long year, const LegalValues& values, long& written, std::string& why);

// The severance consolidated at the end of the year before (Ley 50 de 1990, art. 99): the
// settings' last consolidation (PCE) moves on to its 31 December, never back; without a row
// one is made (years of 360 days). The date in force after it into `consolidation`.
bool write_last_consolidation(long year, rt::Date& consolidation);

// The accounting calendar of a company's year (CPC): its twelve months open for posting;
// a month already there is kept as it is.
bool write_accounting_calendar(long year, std::string_view company, long& written);

// Opens the year in one transaction: refused, with `found` naming each, when any of its
// payroll calendar (of the selected payroll types, or all), self-assessment calendar or
// rest days is already there. The company's accounting calendar beside them. Nothing stays
// written on any failure.
bool open_year(long year, const LegalValues& values, std::string_view payroll_type,
               std::string_view company, Opened& opened, std::vector<std::string>& found,
               std::string& why);

}  // namespace year
