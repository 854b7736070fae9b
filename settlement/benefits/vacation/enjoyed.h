// The enjoyed vacations by day type of the vacation policy's payment type "D", built by
// later work (its stand-in is in settlement/pending.cpp).
#pragma once

namespace vacation {
// The lines of the enjoyed working and non-working days, and what the concept's own line
// then pays: its value and its days from the days owed at the daily salary.
void DISFRUTADAS(double days_owed, double daily_salary, double& value, double& days);
}  // namespace vacation
