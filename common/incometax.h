// Bracket tables: the bracket of a table class that holds an amount (income tax and every
// other value looked up by range).
#pragma once

#include <cstdint>
#include <string_view>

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
