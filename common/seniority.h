// Seniority tables (TAG): brackets of seniority per table class, each with one value (a
// percentage or a number of days, as the caller uses it). The bracket found stays in this
// thread's TAG buffer for the caller.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// 1 when a bracket of the table in force (GLO.CLASE_ANTG) holds the seniority in years from
// `earlier` to `later`; the bracket then stays in the TAG buffer. The current concept's
// variables choose the calendar ("TAG:TpCld" "C": commercial, capped at the 30th; anything
// else calendar days) and whether the count ends at the hire date instead ("TAG:Tp_FchAntg"
// "I"). `days_per_year` below 1 is 360 in commercial time and 365 in calendar days. 0 when
// no bracket holds it; the buffer then keeps the last bracket read.
std::uint8_t O_TBANTG(rt::Date later, rt::Date earlier, std::int32_t days_per_year);

// A seniority test of table `table_class` chosen by `mode` (upper-cased):
//  "A"   seniority from date_b to date_a in years of `number` days in a bracket;
//  "AC"  as "A", only when the anniversary of date_s in the year of date_a lies in the window;
//  "AJ"  as "A" in calendar days, or commercial days uncapped when `number` is 360;
//  "I"   `number` in a bracket: the value of the class's first bracket, else 0;
//  "D"   date_a carries a number of days, not a date (Date::from_day_number(days)): that
//        number in a bracket;
//  other the anniversary of date_s at a bracket's upper limit in years (its lower limit with
//        `limit_type` "I") falls inside the window.
// Every mode but "I" gives 1 when a bracket was found, else 0. The bracket found stays in the
// TAG buffer; none found clears it, except where nothing was read. GLO.CLASE_ANTG holds the
// class during the call only. `flag` is not read; `trace` non-zero writes trace lines.
double O_TBTAG(std::string_view table_class, std::string_view mode, rt::Date date_a,
               rt::Date date_b, rt::Date date_s, rt::Date window_start, rt::Date window_end,
               std::string_view limit_type, std::uint8_t flag, double number, std::uint8_t trace);

// The vacation days due for the seniority of the employee in the EMP buffer, from
// EMP.F_ANTIGUEDAD to `date`, by the seniority table `table` (blank: the concept variable
// "Savo:TablaAntgVac" of `concept_code`). Inside a bracket that is not the last the days are
// prorated by the seniority reached; 0 when they cannot be found. The concept's variables
// are read for the lookup; the current concept and GLO.CLASE_ANTG are as before on return.
double OVACATAG(rt::Date date, std::string_view concept_code, std::uint8_t trace,
                std::string_view table = {});
