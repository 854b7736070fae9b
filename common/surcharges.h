// The surcharges the law sets on the ordinary hour (overtime, night work, Sundays and
// holidays), the hour night work starts at and the hours of the ordinary month, kept as dated
// rows (RLG): the value of a key on a day is the one of its latest date not after the day.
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

// The hours of the month of the maximum ordinary working time on `day` (HORAS_MES: weekly
// hours times five); false when there is no row on or before it. A row above the law's
// maximum of the day (the standard configuration's own rows) gives the law's: more hours
// than the law allows would price every hour below it.
bool month_hours_in_force(rt::Date day, double& hours);

// The law's hours of the month on `day`, from the standard configuration's dated rows
// compiled into the program; false before the first.
bool law_month_hours(rt::Date day, double& hours);

// The share by which an hour worked on `day` is worth more (or less) than one of the month's
// hours put by the last put_working_time: its hours over those of `day` (220 / 210 for an
// hour of 15 July 2026 in a fortnight from the 1st). 1 when either day has no hours.
double hour_scale_on(rt::Date day);

// The payroll type's row in the TNM buffer set to the working time in force on `day`: its
// hours a month those of the law, its hours a day scaled with them (210 and 7 become 230 and
// 7.67). A day without a dated row, or a type without hours, keeps the type's own.
void put_working_time(rt::Date day);
// The same on the row read again (a salary or an average reads the type anew), with the day
// this thread's last call to put_working_time named; nothing before any.
void put_working_time_again();

// The hour of the day night work starts at on `day` (INI_NOCHE); false when none is in force.
bool night_start_in_force(rt::Date day, double& hour);

}  // namespace surcharges
