// The hours of the days the employee worked in the period, rest days left out: the divisor
// of the average that pays a variable salary's Sundays and holidays (art. 176 CST takes
// "solamente los días trabajados").
#pragma once

namespace daycount_worked {

// The working days (the ordinary day type) of the period between the hire and the
// retirement, times the hours of a day, less the hours of that stretch the basic salary did
// not pay (`paid_hours`: an absence, a leave); never below 0.
double worked_hours(double paid_hours);

}  // namespace daycount_worked
