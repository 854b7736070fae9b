/*
 * Maps a rounding code and a value to the rounded value through one chain of comparisons on the
 * cleaned code, keeping no state between calls.
 */
#include "payroll/policies/rounding.h"

#include <cmath>
#include <string>

#include "runtime/numbers.h"
#include "runtime/text.h"

namespace policy {

double round_by_writer_code(std::string_view code, double value, bool blank_to_unit) {
    const std::string c = rt::upper(rt::clip(code));
    if (c.empty()) return blank_to_unit ? rt::round_to(value, 1) : value;
    if (c == "S" || c == "N" || c == "U") return rt::round_to(value, 1);
    if (c == "D") return rt::round_to(value, 10);
    if (c == "C") return rt::round_to(value, 100);
    if (c == "M") return rt::round_to(value, 1000);
    if (c == "T") return rt::round_to(value, 0.01);
    if (c == "P") return rt::truncate(rt::round_to(value, 0.01));
    if (c == "+") {
        // Hundredths come first so that a tiny residue does not push the value up: 10.004 becomes
        // 10.00 and stays 10, while 10.01 becomes 11.
        const double cents = rt::round_to(value, 0.01);
        return cents - rt::truncate(cents) != 0 ? std::ceil(cents) : cents;
    }
    return value;
}

}  // namespace policy
