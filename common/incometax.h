// Bracket tables: the bracket of a table class that holds an amount (income tax and every
// other value looked up by range).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

// 1 when a bracket of the class in TIM holds the base (lower limit <= base <= upper
// limit, the first in order of lower limit); the row then stays in this thread's TIM
// buffer as stored. 0 otherwise, with the TIM buffer cleared. When the current concept's
// variable "TIMOtraMoneda" is set and it names both the table's currency ("TIMMND_PATRON")
// and the payment's ("TIMMND_PAGO"), the limits are converted to the payment currency
// before they are compared: at the rate of the retirement date for a final-settlement
// concept, at the rate of the current payroll period otherwise.
std::uint8_t O_TABIMP(std::string_view table_class, double base);

// The tax of a base by the bracket of the class that holds it: the base (in UVT for the
// monthly withholding, in pesos for an annual one) less the bracket's subtracted amount,
// times its marginal rate, plus its added amount; the effective rate is that tax over the
// base, in percent. The bracket row stays in TIM's buffer (cleared when none holds the base).
struct TableTax {
    std::uint8_t found = 0;  // 1: a bracket holds the base
    double marginal = 0;     // the bracket's marginal rate, a fraction (TIM.VAR_IMP_01 / 100)
    double subtracted = 0;   // TIM.VAR_IMP_02
    double added = 0;        // TIM.VAR_IMP_03
    double tax = 0;
    double rate = 0;  // percent; 0 for a base of 0
};
TableTax table_tax(std::string_view table_class, double base);

// The legal amounts the withholding falls back on when a concept variable leaves them unset, in
// tax value units (UVT) unless stated: the figures of the law in force on a day, read from
// its dated rows (RLG, keys "RTF_..."), never kept here.
struct WithholdingLaw {
    double deductions_year = 0;         // capped deductions, annual kinds
    double deductions_month = 0;        // capped deductions, monthly kinds
    double voluntary_year = 0;          // voluntary pension and AFC together (a twelfth a month)
    double voluntary_share = 0;         // their share of the income, %
    double exempt_until_2022 = 0;       // exempt income a month, up to 2022
    double exempt_year = 0;             // exempt income a year after 2022 (a twelfth a month)
    double global_share = 0;            // the global cap's share of income, %
    double global_year_until_2022 = 0;  // the global cap a year, up to 2022
    double global_year = 0;             // the global cap a year after 2022
    double housing_month = 0;           // housing-loan interest a month
    double prepaid_health_month = 0;    // prepaid health a month
    double icetex_month = 0;            // student-loan interest a month (the year's twelfth)
    double dependants_until_2022 = 0;   // dependants a month, up to 2022
    double dependants_share_until_2022 = 0;  // their share of gross income up to 2022, %
    double dependant_each = 0;               // each dependant after 2022 (a twelfth a month
                                             // when the cap is annual)
    double dependants_most = 0;              // dependants counted after 2022
    double ticket_salary_month = 0;          // food tickets: the salary base's cap a month
    double tickets_month = 0;                // food tickets: their cap a month
};

// The figures in force on `day`; those of the rule up to 2022 are the ones in force on its
// last day (31 December 2022) when `day` is later. A figure whose rows all start after its
// day is 0 (the law did not have it yet). False, with the first key in `missing`, when a key
// has no row at all (that figure stays 0).
bool withholding_law(rt::Date day, WithholdingLaw& law, std::string& missing);
