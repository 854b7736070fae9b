// Commercial time: every month has 30 days, the 31st does not exist and February is filled
// up to 30. Labour law counts seniority, vacations and the windows of averages this way.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The last day counted when `days` commercial days are counted from `date`, the date itself
// included: direction "-" counts backwards and "+" forwards from the date; any other text
// counts forwards from the day after it. `days` of 0 or less gives the date unchanged. The
// 31sts are not counted, and the February of each calendar year visited counts as 30 days.
rt::Date O_FCHCOMERCIAL(rt::Date date, std::int32_t days, std::string_view direction);

// The difference of two dates in commercial days: years x 360 + months x 30 + days. With
// `cap_days_at_30` both days of the month are taken as at most 30 (the 31st counts as the
// 30th); without it they are subtracted as they are.
std::int32_t commercial_days_between(rt::Date later, rt::Date earlier, bool cap_days_at_30);

// The commercial days from `from`, included, to the 30th of `to`'s month: years x 360 +
// months x 30 + 31 less the day of `from` (the day of `to` is not used).
std::int32_t commercial_days_to_month_end(rt::Date from, rt::Date to);

// The dates from `from` to `to`, both included, whose day of the month is 30 or less: the
// days of a stretch in months of 30 without February's completion; 0 when `from` is later.
std::int32_t commercial_dates_in(rt::Date from, rt::Date to);

// The last day (28th or 29th) of the February a date falls in; no date when the date is not
// in February. A commercial month of February is completed to 30 days after that day.
rt::Date february_last_day(rt::Date date);
// The days that complete a February to 30 commercial days, from its last day: 2, or 1 in a
// leap year; 0 for no date.
std::int32_t february_completion_days(rt::Date last_day);

// The date's month and day in `year` (its anniversary that year); the 29th of February
// falls on the 28th in a year without it. No date for no date.
rt::Date anniversary_in_year(rt::Date date, long year);
