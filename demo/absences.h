// The demo company's calendar of holidays, its absence and incapacity types, and the
// December 2026 absences of its employees, with the row builders the tests use too.
#pragma once

#include <string>

#include "runtime/dates.h"

namespace demo {

struct CalendarDayRow {
    std::string calendar_class = "01";
    rt::Date date{};
    std::string day_type = "F";  // "F" holiday, "D" Sunday, ...
    std::string holiday = "S";
};

struct AbsenceTypeRow {
    std::string code;
    std::string description;
    std::string payment_form;  // "N": not paid
    std::string subtracts_basic = "S";
    std::string cancels_sunday = "S";
    double full_day_hours = 0;
    double minimum_hours = 0;  // for the absence to count against basic pay
    std::string concept_code;
    std::string hour_type;
    std::string day_type;
    std::string compensated{};            // "1": compensated leave
    std::string compensation_grouping{};  // the concepts that offset it
    std::string subtracts_time{};         // "S": its days are taken off the bases
};

struct AbsenceRow {
    std::string employee;
    std::string type;
    std::string number;
    rt::Date first_day{};
    double hours = 0;
    double hours_per_day = 0;  // 0: the payroll type's
    double paid_hours = 0;
};

struct IncapacityTypeRow {
    std::string code;
    std::string description;
    double percent = 0;
    std::string parental_flexible;  // "1": each day counts one half
};

struct IncapacityRow {
    std::string employee;
    std::string type;
    std::string number;
    rt::Date first_day{};
    rt::Date last_day{};
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_calendar_day(const CalendarDayRow& d);
bool put_absence_type(const AbsenceTypeRow& t);
bool put_absence(const AbsenceRow& a);
bool put_incapacity_type(const IncapacityTypeRow& t);
bool put_incapacity(const IncapacityRow& i);

// The Colombian holidays of 2025 and 2026 for the payroll class "01", Inés Vargas's
// incapacity of 3-5 December 2026 (reported as the hours of its days), Jorge Niño's unpaid
// leave of 9-10 December 2026 and Karen Londoño's of 16 December; the absence and incapacity
// types are the standard configuration's files.
bool make_absences_demo();

}  // namespace demo
