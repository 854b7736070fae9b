// Amounts as a person writes them, read by one rule wherever one is taken: an option of a
// command, a number column of a file brought in, a number field of a window on the desk.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// What an amount may be where it is taken.
struct AmountRule {
    int decimals = 0;       // places after the decimal mark at most (0: whole pesos)
    bool zero = false;      // 0 is taken
    double bound = 0;       // when above 0, the amount's size must be below it
    bool negative = false;  // a sign "-" is taken
    // What the amount is, for the messages: "un valor en pesos", "una tarifa", "un número".
    const char* noun = "un valor en pesos";
};

// Reads an amount as an office writes it: "$ 1.423.500", "1.423.500", "1423500", with its
// centavos after a comma ("$ 1.423.500,50", "1423500,50") or, ungrouped, after a point
// ("1423500.50"). A point followed by exactly three digits groups thousands ("1.500" is one
// thousand five hundred) unless the rule takes three decimals or more and nothing else marks
// the grouping (a "$", a second group, decimals after a comma): then it is the decimal mark,
// as a file's numbers are written ("4.350" a rate of 4,35). Blanks (also non-breaking ones)
// around the amount and after the "$" are passed over; a sign goes before the digits or the
// "$". Nothing else is an amount: no exponent, "inf" or "nan", no other grouping, no more than
// fifteen whole digits (a double keeps every peso of fifteen). False, with `why` in Spanish
// naming what was typed and the reason, when the text is none or the rule refuses it.
bool read_amount(std::string_view text, const AmountRule& rule, double& value, std::string& why);

// The rule of a window's number picture ("@N$-15.2": two decimals, a sign taken), for what is
// typed into its field: zero taken, at most the decimals the picture shows (none for "@N_4").
AmountRule amount_rule_of_picture(std::string_view picture);

}  // namespace rt
