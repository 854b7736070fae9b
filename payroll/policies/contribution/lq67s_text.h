// The few text conversions the contribution engine's vacation and absence routines share in
// their comparisons and trace lines: a code clipped and upper-cased, a number, a day number
// as a date and in the trace's "d6." picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution::lq67s_text {

inline std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}

inline std::string num(double v) {
    return rt::num_text(v);
}

inline rt::Date as_date(double day_number) {
    return rt::Date::from_day_number(static_cast<std::int32_t>(day_number));
}

inline std::string date(rt::Date d) {
    return rt::format_date(d, "d6.");
}

inline std::string date(double day_number) {
    return date(as_date(day_number));
}

}  // namespace contribution::lq67s_text
