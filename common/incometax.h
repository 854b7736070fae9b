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
