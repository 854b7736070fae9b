// What an employee's contributor type (TCOT) pays of a social-security service: a
// contribution the type does not pay is neither computed nor missed.
#pragma once

#include <string_view>

namespace contributions {

// False when the contributor type `type` pays nothing of the service `service` (its kind
// in SER: "S" health, "P" pension, "R" occupational risks) or, for the worker's share,
// when the employer pays it alone (an apprentice's health). True when the type or the
// service is not in its table, or the service is of another kind: the employee is then
// taken as an ordinary dependant. The buffers of TCOT and SER are left as they were.
bool contributor_type_pays(std::string_view type, std::string_view service, bool worker_share);

}  // namespace contributions
