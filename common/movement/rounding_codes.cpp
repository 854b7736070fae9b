// Rounding of recorded values by the concept's rounding code: the recording step's
// rounding and the movement writer's rounding of each row.
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "common/rounding.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

// Rounds amounts in place according to a one-character code, once for the concept's result and
// again for each row written. The two functions share the code's normalising and the small-value
// exception of "M", but not the same list of codes. A code that a function does not list leaves
// the value as it came.
std::string up_rounding_codes(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}

// "M" leaves a value of 500 or less alone when the concept rounds nothing down.
bool keeps_small_value(std::string_view round_down, double v) {
    return up_rounding_codes(round_down) == "N" && v <= 500;
}

}  // namespace

double round_by_code(std::string_view code, std::string_view round_down, double& value,
                     double& hours) {
    const std::string c = up_rounding_codes(code);
    double& v = value;
    if (c.empty() || c == "S" || c == "N" || c == "U") {
        v = rt::round_to(v, 1);
    } else if (c == "E") {
        // The small subtraction sends an exact half down: 10.5 becomes 10.49999 and rounds to 10.
        v = rt::round_to(v - 0.00001, 1);
    } else if (c == "D") {
        v = rt::round_to(v, 10);
    } else if (c == "C") {
        v = rt::round_to(v, 100);
    } else if (c == "A") {
        v = O_REDONDEO(v, "2");
    } else if (c == "M") {
        if (!keeps_small_value(round_down, v)) v = rt::round_to(v, 1000);
    } else if (c == "T") {
        v = rt::round_to(v, 0.01);
    } else if (c == "4") {
        v = rt::round_to(v, 0.0001);
    } else if (c == "P") {
        // Rounds to cents first, so 1234.567 gives 1234 and returns 0.57. The second rounding
        // removes the binary residue of the subtraction, and a negative fraction is returned as 0.
        v = rt::round_to(v, 0.01);
        double remainder = rt::round_to(v - rt::truncate(v), 0.01);
        if (remainder <= 0) remainder = 0;
        v = rt::truncate(v);
        return remainder;
    } else if (c == "+") {
        v = rt::round_to(v, 0.01);
        // Any cents left move the value up to the next unit: 10.01 becomes 11, while 10.004 was
        // already rounded to 10.
        if (v - rt::truncate(v) > 0) v = rt::truncate(v) + 1;
    } else if (c == "8") {
        const double h = rt::round_to(hours, 0.01);
        // Without positive hours there is no proportion to apply, and the division by h below
        // would fail.
        if (h <= 0) {
            v = rt::round_to(v, 1);
            return 0;
        }
        const double d = h / 8;
        // Raises the hours to a full multiple of 8 and the value in proportion: 12 hours worth
        // 1200 become 16 hours worth 1600.
        if (d - rt::truncate(d) > 0) hours = (rt::truncate(d) + 1) * 8;
        v = rt::round_to(v * hours / h, 1);
    }
    return 0;
}

void round_movement_row(std::string_view code, std::string_view round_down,
                        std::string_view hours_mode, double& value, double& hours) {
    const std::string c = up_rounding_codes(code);
    if (c.empty() || c == "S" || c == "N" || c == "U") {
        value = rt::round_to(value, 1);
    } else if (c == "D") {
        value = rt::round_to(value, 10);
    } else if (c == "C") {
        value = rt::round_to(value, 100);
    } else if (c == "M") {
        // The same exception as the recording step's: a small value it left unrounded is
        // not rounded away to 0 here.
        if (!keeps_small_value(round_down, value)) value = rt::round_to(value, 1000);
    } else if (c == "T") {
        value = rt::round_to(value, 0.01);
    } else if (c == "A") {
        // The tiny subtraction makes an exact half go down, so 150 becomes 100.
        value = rt::round_to(value - 0.00000001, 100);
    }
    // Hours follow their own mode: 7.123456 becomes 7.12 with "S" and 7.12346 with "5D"; any other
    // mode leaves them alone.
    const std::string h = up_rounding_codes(hours_mode);
    if (h == "S") {
        hours = rt::round_to(hours, 0.01);
    } else if (h == "5D") {
        hours = rt::round_to(hours, 0.00001);
    }
}
