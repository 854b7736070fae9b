// The demo company's share for the salary averages: a full year of accumulations of one
// employee, the date of every accumulation, and the row builders of vacations and earlier
// employments that the tests use too. Every builder replaces the row with its key.
#pragma once

#include <string>

#include "demo/periods.h"
#include "runtime/dates.h"

namespace demo {

struct VacationRow {
    std::int32_t id = 0;  // 0: a new row
    std::string employee;
    std::int32_t year = 0;
    std::int16_t sequence = 1;
    rt::Date leave;  // first vacation day
    rt::Date back;   // first working day after it
    double days = 0;
    std::string state = "1";
    std::string paid_year;  // the period it was paid in (blank: not paid in a period)
    std::string paid_month;
    std::string paid_period;
    rt::Date second_leave;  // first day of the second part of a vacation taken in two
    // Days paid in money, with their first and last day; a record of days in money only
    // has no leave and is programmed for the first of them.
    double money_days = 0;
    rt::Date money_from;
    rt::Date money_to;
    double taken = 0;  // days enjoyed of the entitlement (programmed and taken)
};

struct EarlierEmploymentRow {
    std::string employee;
    rt::Date seniority;
    rt::Date retired;
};

// Each returns false with the thread's error state set when the row cannot be written.
// The accumulation with the date it was accumulated on (ACU.F_P), which the averages
// select by.
bool put_dated_accumulation(const AccumulationRow& a, rt::Date accumulated_on);
bool put_vacation(const VacationRow& v);
bool put_earlier_employment(const EarlierEmploymentRow& e);

// The twelve months from December 2025 to November 2026 of Carla Pérez (E003): her
// fortnightly salary and some overtime, into the thread's database; the caller decides
// the transaction.
bool make_average_demo();

}  // namespace demo
