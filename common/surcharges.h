// The surcharges the law sets on the ordinary hour (overtime, night work, Sundays and
// holidays), kept as dated rows (RLG): the value of a key on a day is the one of its latest
// date not after the day.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace surcharges {

// The value of `key` in force on `day`; false when the key has no row on or before it (or
// the table could not be read).
bool value_in_force(std::string_view key, rt::Date day, double& value);

// The factor of an hour worked on `day`: 1 when the hour itself is paid (`hour_paid`), plus
// each rate of `keys` ("HED", "RN+RDF") in force on the day as a fraction. False, with the
// first key without a rate in `missing`, when a key has none.
bool hour_factor(std::string_view keys, bool hour_paid, rt::Date day, double& factor,
                 std::string& missing);

}  // namespace surcharges
