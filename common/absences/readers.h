// What the absence and incapacity counters share: the walk over the employee's rows
// (from the cache when it is loaded, otherwise from the database), the days an absence
// covers, and the report of rows that could not be read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace absences {

// Visits the employee's absences, each in APE's buffer: the entries of MEM.QLAPE whose
// employee (clipped, upper-cased) is `employee`, in the cache's order, when the cache has
// entries; otherwise the rows of `statement` sent to APE. `visit` returns false to stop.
// False when APE refused the statement (nothing was visited).
bool for_each_absence(std::string_view employee, const std::string& statement,
                      const std::function<bool()>& visit);
// The rows of `statement` sent to APE, whatever the cache holds; within an employee's
// computation read once and kept for it. False when APE refused the statement.
bool read_absences(const std::string& statement, const std::function<bool()>& visit);
// The same over MEM.QLINE and INE.
bool for_each_incapacity(std::string_view employee, const std::string& statement,
                         const std::function<bool()>& visit);

// The statements of every absence and every incapacity of the employee that the counters
// share, so that within his computation they are read once for all of them.
std::string employee_absences_statement(std::string_view employee);
std::string employee_incapacities_statement(std::string_view employee);

// Leaves the calling thread's error state as a read past its last row leaves it (set only
// when it is not so already).
void end_of_rows();

// The hours of the absence in APE's buffer still open on day d, at h hours per day.
double open_hours(double h, rt::Date d);
// The hours of day d: a full day, or what is left on the last day.
double hours_of_day(double h, rt::Date d);
// The same for an absence of `hours` hours from `first` on (not the one in APE's buffer).
double hours_of_day(double h, rt::Date d, double hours, rt::Date first);
// The days an absence's quotient of hours by hours per day makes, rounded to four places
// (rt::round_to with a step of 0.0001).
double days_to_four_places(double quotient);
// The last day the absence in APE's buffer covers at h hours per day: its first day when
// h is above its hours, otherwise one day per h hours, a partial last day counting whole.
// `quotient` is the days as they are taken (rounded by some counters).
rt::Date last_day(double h, double quotient);

// Whether an absence of `hours` hours from `first` on still covers `day` at `per_day` hours a
// day as its payroll type stores them: it lasts one day for each per_day hours, a partial
// day whole (an absence of no hours ends the day before its first). At no hours a day it
// spreads nowhere, and covers every day from its first: each day's own count decides. An
// absence with no first day covers none.
bool reaches(rt::Date first, double hours, double per_day, rt::Date day);

// True when h hours per day can spread an absence; otherwise writes one trace line naming
// the procedure and the employee, and the absence counts nothing.
bool usable_hours_per_day(double h, std::string_view procedure, std::string_view employee);

// Rows that could not be read would go unsubtracted: the failure is counted, named as the
// rows `unread` (in the office's words: "las ausencias") that could not be read, and a run
// message about the employee in EMP's buffer says what was not read.
void report_unread(std::string_view message, std::string_view unread);
// The rows a reader's tag ("APE", " ERROR LEER CAD ") names, in the office's words.
std::string unread_words(std::string_view tag);

}  // namespace absences
