// The movement's lines of one month reached through its period index.
#pragma once

#include <string>
#include <string_view>

// The condition on MLQ naming the month `ano`/`mes` by every column of the movement's period
// index before the employee's: its periods, payroll types and classes each as the list of the
// values the month's lines hold, found in the index a value at a time. With a condition on
// the employee's code beside it, a statement on the month reaches each employee's lines of
// the month alone, where the month alone walks every month of the employee's that the office
// keeps; the lines it names are the month's, whatever they are. Empty when the movement holds
// no other month (each employee's lines are then the month's already), when the month has no
// lines, or when the index could not be read: the caller then names the month as it did.
// With `periodo`, the same for that period of the month alone.
std::string month_lines_by_period_index(std::string_view ano, std::string_view mes,
                                        std::string_view periodo = {});
