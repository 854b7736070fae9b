// Day types: the one-letter class of a date for the employee (an ordinary working day, a
// Sunday, a holiday, whatever the calendar data defines), from the non-working-day
// calendar DNH and the process-wide day table GLO.TAB_D that caches it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

// The day type of the date for the employee in EMP's buffer: the DNH row's day type of
// the employee's calendar class, or VSY.CLASE_DIA for a date not in the calendar. Leaves
// the type and the holiday flag in DNH.CLASE_DIA and DNH.IND_FEST. A date already in the
// day table is answered from it; otherwise it is read and added. The table is emptied
// first with the vacation calendar in use, with "liq:CargaDNH" at "N", and outside a
// concept computation.
std::string O_TOMTIP(rt::Date date);

// Fills the day table with every date from `from` to `to` not yet in it: the calendar
// rows of the class (marked as non-working dates) and VSY.CLASE_DIA for every other date.
// False when DNH refused the statement (the table keeps what it had).
bool fill_day_table(std::string_view calendar_class, rt::Date from, rt::Date to);

// The position (1-based) of the date in the day table, 0 when it is not there; a found
// entry is left in the table's buffer TBD.
long find_day_table_entry(rt::Date date);
// Adds the buffer TBD to the day table in date order.
void add_day_table_entry();

// Weekday of a date, 1 Sunday to 7 Saturday.
long weekday_number(rt::Date date);
