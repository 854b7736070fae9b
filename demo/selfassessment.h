// The demo company's share for the self-assessment run of December 2026: the services'
// kinds and rates, the administrators with their rounding rules, the occupational-risk
// class, the contributor type, the reported salary of each affiliation, the novelty codes
// and their columns per service, and the month's social-security novelties.
#pragma once

namespace demo {

// The bracket table class of the pension's solidarity fund, in minimum wages (two
// characters, the width of a table class; the payroll's "FS" keeps its own units).
inline constexpr const char* kFundTableClass = "FP";

// Into the thread's database, after the closing's share (which made the calendar and
// Felipe Díaz's raise); rows already there are rewritten by their key.
bool make_selfassessment_demo();

}  // namespace demo
