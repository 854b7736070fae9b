// What the contribution policies share: the affiliation check against the concept's worker
// grouping, the pay condition by period condition and vacation state, the settings read
// as numbers, and the refund of a negative contribution.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace contribution {

// The employee's row of the concept's worker grouping (OGR by employee and TBC.AGRUP_TRAB)
// exists and carries the concept's datum TBC.DATO. A failed statement stops.
bool affiliated();

// Whether the concept is paid in this period: period condition n holds (or n is not 1 to
// 10); otherwise only under a vacation restriction ("I" needs the employee leaving for
// vacation in the period, "E" returning, any other letter pays), which with several
// vacations (GLO.W_VAC 9) must fit at least one of them.
bool pay_condition(std::uint8_t condition, std::string_view vacation_restriction);

// A negative contribution: with a refund concept the sign is reversed and the line becomes
// an earning ("1") of that concept in the buffer; without one the run message "Devolucion
// Seguridad Social" with the value is written and the negative value stays (not posted).
void refund(std::string_view refund_concept);

// A setting read as a whole number (the text cut toward zero; blank 0), and as a byte.
std::int32_t whole(std::string_view key);
std::uint8_t byte(std::string_view key);

}  // namespace contribution
