// The demo company's settings of the minimum social-security contributions, with the row
// builder the tests use too. Every builder replaces the row with its key when it is there.
#pragma once

#include <string_view>

#include "common/contributions.h"

namespace demo {

// The employee grouping that marks who is affiliated to social security (datum "S"), and
// the classes of the employee's health and pension rate tables.
inline constexpr const char* kSocialSecurity = "SEGURIDAD_SOCIAL";
inline constexpr const char* kHealthRateTable = "SL";
inline constexpr const char* kPensionRateTable = "PE";
inline constexpr const char* kEmployerPensionRateTable = "EP";
inline constexpr const char* kSolidarityFundRateTable = "FS";
// The labour relation of the integral salary.
inline constexpr const char* kIntegralSalary = "INT";

// One of the named parameters the minimum contributions read ("Autol:NuevRedon",
// "Sys:TarifaEspSalud", "Sys:IbcCot65_66", "Sys:Cot65_66", "Bram:O_RedMinDebug",
// "Bram:O_RedMinDebugE") set to `value`, with the description, type and default the
// contributions create it with. False with the thread's error state set when the row
// cannot be written or the key is not one of these.
bool put_minimum_parameter(std::string_view key, std::string_view value);

// The yearly share of an unpaid leave's salary that pays pension, with the employer's
// pension variable that follows it (the office's `nomina param` writes them the same way).
using contributions::kLeavePensionShare;
using contributions::put_leave_pension_share;

// The demo's share: the company declares from 2026 on, past the yearly tables of minimum
// amounts, so its minimums are worked out from the year's minimum wage. The employee's
// health and pension contributions (concepts 1001 and 1002): 4 % each of the fortnight's
// salary (basic salary and reported hours), 70 % of it for the integral salary, capped at
// 25 minimum wages a month prorated to the fortnight; every employee already in the
// database affiliated. The caller decides the transaction.
bool make_contributions_demo();

}  // namespace demo
