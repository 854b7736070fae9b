// What an employee's contributor type (TCOT) pays of a social-security service: a
// contribution the type does not pay is neither computed nor missed.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace contributions {

// False when the contributor type `type` pays nothing of the service `service` (its kind
// in SER: "S" health, "P" pension, "R" occupational risks) or, for the worker's share,
// when the employer pays it alone (an apprentice's health). True when the type or the
// service is not in its table, or the service is of another kind: the employee is then
// taken as an ordinary dependant. The buffers of TCOT and SER are left as they were.
bool contributor_type_pays(std::string_view type, std::string_view service, bool worker_share);

// False when the workers of contributor type `type` are not owed what a provision of the
// kind `kind` books (PPR.GEN_TCOT): "P" the social benefits (severance, its interest and the
// service bonus) when TCOT.PRESTACIONES is "N", "C" the family fund when TCOT.CAJA is "N".
// True for any other kind, a blank type or one TCOT lacks. The buffer of TCOT is left as it
// was.
bool contributor_type_owed(std::string_view type, std::string_view kind);

// Why the contributor type `type` is not declared on the day `day` (a period's first day),
// in the office's words ("el tipo de cotizante 12 (…) rige para los periodos hasta julio de
// 2025"); empty when it is, when TCOT lacks the type (refused apart) or when `day` is no date.
// A type is declared from the month of its TCOT.F_DESDE to the month of its F_HASTA. The
// buffer of TCOT is left as it was.
std::string contributor_type_out_of_force(std::string_view type, rt::Date day);

}  // namespace contributions
