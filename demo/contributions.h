// The demo company's settings of the minimum social-security contributions, with the row
// builder the tests use too. Every builder replaces the row with its key when it is there.
#pragma once

#include <string_view>

namespace demo {

// One of the named parameters the minimum contributions read ("Autol:NuevRedon",
// "Sys:TarifaEspSalud", "Sys:IbcCot65_66", "Sys:Cot65_66", "Bram:O_RedMinDebug",
// "Bram:O_RedMinDebugE") set to `value`, with the description, type and default the
// contributions create it with. False with the thread's error state set when the row
// cannot be written or the key is not one of these.
bool put_minimum_parameter(std::string_view key, std::string_view value);

// The demo's share: the company declares from 2026 on, past the yearly tables of minimum
// amounts, so its minimums are worked out from the year's minimum wage. The caller decides
// the transaction.
bool make_contributions_demo();

}  // namespace demo
