// Routines of the final settlement built by later work; each records nothing yet.
#include <cstdint>
#include <string_view>

#include "runtime/dates.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

void LDF03() {}  // will pay the pending vacations
void LDF04() {}  // will pay the service bonus of the current semester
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

// The dismissal indemnity's table variants; until built, each takes the legal rule.
// will interpolate between whole years
void indemnity::ESPECIAL_(Ldf05& p) {
    p.LEGAL_();
}
// will pay the days of the range of the service days
void indemnity::REPUBLICAD(Ldf05& p) {
    p.LEGAL_();
}
// will pay a rate per year of service, another one up to a limit of days
void indemnity::PANAMA(Ldf05& p) {
    p.LEGAL_();
}
// will pay the whole years from the table and the rest as a fraction of a year
void indemnity::IND_TRUVEL(Ldf05& p) {
    p.LEGAL_();
}
