// The rounding the policies' own movement writers apply to a value by the concept's
// rounding code (clipped, upper-cased): "S", "N", "U" to the unit; "D" tens; "C" hundreds;
// "M" thousands; "T" hundredths; "P" hundredths then cut to the whole part; "+" hundredths
// then up to the next whole number when a fraction is left; any other code leaves the
// value as it is. A blank code rounds to the unit only with `blank_to_unit` (the Sunday and
// piece-work writer); the basic salary's writer leaves it unrounded.
#pragma once

#include <string_view>

namespace policy {

double round_by_writer_code(std::string_view code, double value, bool blank_to_unit);

}  // namespace policy
