// The contract guard: a second reading of each employee's finished pay and declaration
// against his contract (hire to retirement), apart from the concepts and the return's rules
// that computed them. It reads the period's movement rows and the return's lines as they were
// written, counts the contract's days with its own calendar and shares no day count with what
// it checks, so that a fault of a concept is not agreed with by construction.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/dates.h"

namespace contract_guard {

// One rule broken: the employee, the concept (empty for his whole pay or line), the figure
// and the rule, as the office reads them.
struct Breach {
    std::string employee;
    std::string concept_code;
    std::string figure;  // "16 días de salario básico", "un neto de $ -120.000"
    std::string rule;    // "más que los 6 días de su contrato en el periodo (...)"
    // "empleado E001, concepto 0001: 16 días de salario básico, más que ..."
    std::string text() const;
};

// ---- The contract's days ---------------------------------------------------------------

// The days of `from` to `to` in a calendar of 30-day months, as the payroll counts a period:
// the 31st is no day, the last day of February is the 30th; a range with a day of its own
// but none of those (a contract that begins and ends on a 31st) counts that one day. 0 when
// `to` is before `from`.
double commercial_days(rt::Date from, rt::Date to);

// The contract's range inside `first` to `last`: from the later of the hire and `first` to
// the earlier of the retirement (none: 0) and `last`; false when they do not meet.
bool contract_inside(rt::Date hired, rt::Date retired, rt::Date first, rt::Date last,
                     rt::Date& from, rt::Date& to);

// ---- The pay of a period -----------------------------------------------------------------

// The payroll period checked: its type, class, year, month and period, and its dates.
struct PayPeriod {
    std::string payroll_type, payroll_class, year, month, period;
    rt::Date first{}, last{};
    double hours_per_day = 0;    // the payroll type's hours of a day
    double days_per_period = 0;  // the payroll type's days of a period
};

// One finished movement row of the employee's period.
struct PayLine {
    std::string concept_code;
    std::string kind;   // the concept's kind: "1" earning, "2" deduction
    std::string state;  // "1" pending, "2" in kind: neither is paid
    double hours = 0, days = 0, value = 0, hours_per_day = 0;
    rt::Date from{}, to{};  // the dates of the novelty it pays (none: 0)
    bool from_novelty = false;
};

// The employee's contract as his master row and salary history keep it.
struct Contract {
    std::string employee;
    rt::Date hired{}, retired{};
    double period_salary = 0;  // the salary of one period in force (0: none known)
};

// What the configuration says of the concepts for the checks, read once for a run or a
// closing: which are basic salary and transport (by their groupings BASI and SUBT), which are
// paid by a bonus or a vacation, and the bound of unexplained earnings in salaries of the
// period (the dated setting "Liq:GuardaTopeSalarios"; 0: no bound).
struct PayRules {
    std::vector<std::string> basic, transport, bonus;
    double bound = 0;
};
// Reads them for the period's year; false, with the thread's error state set, when the
// database could not be read.
bool read_pay_rules(const PayPeriod& period, PayRules& rules);

// What explains more than the period's own pay, for one employee: the concepts of his
// novelties of the period, a settlement of his retirement, a vacation of his in the period,
// and his lines of the month's earlier periods (the days they paid).
struct Explained {
    std::vector<std::string> novelty_concepts;
    bool settled = false;
    bool on_vacation = false;
    std::vector<PayLine> earlier_in_month;
};

// The breaches of one employee's period: days of basic salary or transport past the
// contract's days in the period (or, past those, past the month's days to the period's end
// that its earlier periods did not pay), a line dated outside the contract, a concept's hours
// past 24 a day of the contract in the period, a negative net, earnings past the bound with
// nothing that explains them. `explain` is called only for more than the period's own, once
// (false from it: the database could not say; the days are then held to the period's and the
// bound is not judged).
using ExplainedReader = std::function<bool(Explained&)>;
std::vector<Breach> check_pay(const PayRules& rules, const PayPeriod& period,
                              const Contract& contract, const std::vector<PayLine>& lines,
                              const ExplainedReader& explain);

// Checks the period's finished rows of one employee (`employee` given) or of every employee
// of the period: one read of the rows with the contracts beside them, and for an employee
// whose earnings pass the bound one read of what explains them. Adds the breaches to `out`;
// false, with the thread's error state set, when the database could not be read.
bool check_period_pay(const PayRules& rules, const PayPeriod& period, const std::string& employee,
                      std::vector<Breach>& out);

// ---- The declaration of a month -----------------------------------------------------------

// One line of the integrated return as it was written.
struct DeclaredLine {
    std::string employee;
    long pension_days = 0, health_days = 0, risk_days = 0, fund_days = 0;
    double salary = 0;  // the monthly salary declared
    double pension_base = 0, health_base = 0;
    bool integral = false;  // the line's integral-salary mark
};

// The employee's contract for the month's declaration: his dates, the monthly salaries in
// force in the month, and whether his salary is integral.
struct DeclaredContract {
    std::string employee;
    rt::Date hired{}, retired{};
    std::vector<double> monthly_salaries;
    bool integral = false;
    // A salary of the month: false for a salary paid by its hours (an hour-lecture or teaching
    // load salary row, a part-time one, a part-time day or a contract paid by hours), whose
    // declared salary is what the hours paid and is not held to the salary row.
    bool fixed_salary = true;
};

// The month's yearly values the checks stand on: the legal minimum wage and the integral
// salary's benefit factor (30: declared on 70 %).
struct DeclaredYear {
    double minimum_wage = 0;
    double integral_factor = 30;
};

// The breaches of one employee's lines of the month (`first` to `last`): declared after the
// month of his retirement, days past the contract's days in the month, a salary that is none
// of his salaries of the month, an integral salary declared above its 70 %.
std::vector<Breach> check_declaration(rt::Date first, rt::Date last, const DeclaredYear& year,
                                      const DeclaredContract& contract,
                                      const std::vector<DeclaredLine>& lines);

// Checks the integrated return's lines of the month (year, month "12") of a branch (empty:
// every branch) and of a calendar row (0: every calendar of the month): one read of the lines
// with the contracts beside them. Adds the breaches to `out`; false, with the thread's error
// state set, when the database could not be read.
bool check_month_declaration(const std::string& year, const std::string& month,
                             const std::string& branch, std::vector<Breach>& out,
                             std::int32_t calendar = 0);

}  // namespace contract_guard
