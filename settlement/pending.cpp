// Routines of the final settlement built by later work; each records nothing yet.
#include <cstdint>
#include <string_view>

#include "runtime/dates.h"
#include "settlement/benefits/vacation/enjoyed.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

void LDF05() {}  // will pay the dismissal indemnity
void LDF08() {}  // will take the outstanding loans with their interest
void LDF09() {}  // will settle the savings balances
void LDF10() {}  // will pay the value per day of the concept and the transport subsidy
void LDF11() {}  // will pay the reported hours and novelties with their averages
void LDF12() {}  // will pay the allowances
void LDF15() {}  // will take the garnishments
void LDF16() {}  // will pay the vacation bonus
void LDF17() {}  // will pay the seniority bonus
void LDF18() {}  // will take the salary associations
void LDF29() {}  // will pay the Sundays and holidays of the last weeks
void LDF56() {}  // will pay the prestational factor of an integral salary
void LDF74() {}  // will withhold the income tax on the settlement
void LDF90() {}  // will compute the concept by its base type
void LDF91() {}  // will withhold on indemnities and bonuses
void LDF92() {}  // will pay the value per day from a table of minimum salaries
void LDF93() {}  // will take the advances
void LDF94() {}  // will withhold the income tax by its variant
void LDF95() {}  // will take the benefit plans
void LDF96() {}  // will withhold by the annual projection
// will deduct the enjoyed vacations by day type; deducts nothing yet
void vacation::DISFRUTADAS(double days_owed, double daily_salary, double& value, double& days) {
    value = days_owed * daily_salary;
    days = days_owed;
}
