// The demo company's payroll class and some of its employees' accumulations, with the row
// builders of payroll types, classes, periods, accumulations and groupings the tests use too.
// Every builder replaces the row with its key when it is already there.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

struct PayrollTypeRow {
    std::string code;
    std::string description;
    double hours_per_month = 0;
    double hours_per_day = 0;
    double days_per_period = 0;
};

struct PayrollClassRow {
    std::string payroll_type;
    std::string code;
    std::string description;
    std::string calendar;  // "C": commercial months of 30 days
    std::string currency = "COP";
    double vacation_days = 0;
    double service_bonus_days = 0;
};

struct PeriodRow {
    std::string payroll_type = "01";
    std::string payroll_class = "01";
    std::string year;
    std::string month;  // two digits
    std::string period;
    rt::Date first_day;
    rt::Date last_day;
    std::string state;  // blank: open; "1": closed
    std::string kind;   // blank or "N": normal; "F": special
    std::string accounting_month;
    std::array<std::string, 10> conditions{};
};

struct AccumulationRow {
    std::string employee;
    std::string concept_code;
    std::string year;
    std::string month;  // two digits
    std::string period;
    double hours = 0;
    double value = 0;
    double quantity = 0;
    double hours_per_day = 0;
    double hours_other_currency = 0;
    double value_other_currency = 0;
    double quantity_other_currency = 0;
    rt::Date start_date;
    rt::Time start_time;
    rt::Date end_date;
    rt::Time end_time;
    std::string payroll_type = "01";
    std::string payroll_class = "01";
    std::string contract;
    std::string division = "PRINCIPAL";
};

struct GroupingRow {
    std::string grouping;
    std::string concept_code;
    std::string description;
    std::string sign = "+";
    double percent = 100;
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_payroll_type(const PayrollTypeRow& t);
// The payroll of the type and class (NOM) and the class's parameters (CNM).
bool put_payroll_class(const PayrollClassRow& c);
bool put_period(const PeriodRow& p);
// Replaces the employee's row of the same concept and period.
bool put_accumulation(const AccumulationRow& a);
bool put_grouping(const GroupingRow& g);

// The demo company's NIT and name on the payroll class "01", the class's vacation and service
// bonus days and the 2026 accumulations of three employees, into the thread's database (open,
// with the schema); the caller decides the transaction.
bool make_periods_demo();

}  // namespace demo
