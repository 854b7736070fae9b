// Amounts as people read them, for every program above the common library (the host's
// commands and the desk): "$ 1.792.048" as an office in Colombia writes them.
#pragma once

#include <cstddef>
#include <string>

namespace amounts {

// An amount as the documents give it: rounded to the cent as the system rounds.
double cents(double amount);

// How amounts are printed for people: as an office in Colombia writes them ("$ 1.792.048",
// centavos only where the amount has them), or with commas for thousands and two decimals
// ("1,792,048.00"). The setting "Nomina:FormatoNumeros" chooses; JSON and CSV keep plain
// numbers whatever it says.
enum class NumberFormat { Colombian, Plain };
// The amount in that format.
std::string money(double amount, NumberFormat format);
// The amount in the format of the setting, read once per program (the database open and the
// common library started); right-aligned in `width` columns when a width is given.
std::string money(double amount, std::size_t width = 0);
// A rate given as a fraction of one, as an office writes it: 0.16 "16 %", 0.00522 "0,522 %"
// (at most `decimals` decimals, three unless told, none when it is whole).
std::string percent(double fraction, int decimals = 3);
// A rate kept per thousand with three decimals, as the contribution settings and records
// keep them (160 the pension's 16 %, 5.22 the risk class I's 0,522 %), as a percentage with
// every decimal it keeps ("16 %", "0,522 %", "0,5225 %").
std::string per_thousand_percent(double per_thousand);
// A count as people read it, grouped in threes as the amounts are: "1.122" (or "1,122"), in
// that format or in the setting's.
std::string count(long long n, NumberFormat format);
std::string count(long long n);
// The format the setting names; the setting made with the Colombian one when missing.
NumberFormat number_format();
// For tests: the format money() uses from now on, the setting no longer read.
void set_number_format(NumberFormat format);

}  // namespace amounts
