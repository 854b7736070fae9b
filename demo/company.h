// The demo company, built with the same row builders the tests use, so that the demo and
// the tests never drift apart. Every builder replaces the row with its key when it is
// already there, so the demo can be made again over itself.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

struct EmployeeRow {
    std::string code;
    std::string first_name;
    std::string last_name;
    std::string document;
    rt::Date hired;
    rt::Date retired = rt::no_date;
    std::string division = "PRINCIPAL";
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_employee(const EmployeeRow& e, std::string_view payroll_type = "01",
                  std::string_view payroll_class = "01");
bool put_yearly_value(std::string_view year, std::string_view key, double v1, double v2 = 0,
                      double v3 = 0, std::string_view description = {});
bool put_system_year(std::string_view year, double minimum_wage);
// The fortnights of a year: periods 1 (1-15) and 2 (16-end) of every month.
bool put_fortnights(long year, std::string_view payroll_type = "01",
                    std::string_view payroll_class = "01");

// What the demo made, for the host to print.
struct Summary {
    long employees = 0;
    long yearly_values = 0;
    long system_years = 0;
    long periods = 0;
    // Employees the database already had: the company was made before, nothing was added.
    long existing = 0;
};
// The whole demo company into the thread's database (open, with the schema): its own
// employees and, when `employees` is above their count, generated ones up to that many
// (demo/generated.h). A database that already has employees is left as it is (`existing`
// says how many): made once, the demo is never added twice, whoever runs it at once.
bool make_company(Summary& out, long employees = 0);

}  // namespace demo
