// The settlement policies the concept loop hands a concept to, by the concept's
// five-character final-settlement policy code.
#pragma once

#include <string_view>

// Each takes no argument: it finds the concept, the header and the employee in their
// buffers (the contract in settlement/contract.h) and leaves its results as settlement
// lines and LDV values.
void LDF01();  // severance
void LDF02();  // severance interest
void LDF03();  // vacations
void LDF04();  // service bonus
void LDF05();  // dismissal indemnity
void LDF06();  // pending salary
void LDF07();  // social security on the settlement
void LDF08();  // loans
void LDF09();  // savings
void LDF10();  // value per day and transport subsidy
void LDF11();  // reported hours and novelties
void LDF12();  // allowances
void LDF15();  // garnishments
void LDF16();  // vacation bonus
void LDF17();  // seniority bonus
void LDF18();  // salary associations
void LDF29();  // Sundays and holidays
void LDF56();  // integral-salary factor
void LDF74();  // withholding tax
void LDF90();  // base-type policy
void LDF91();  // withholding on indemnities and bonuses
void LDF92();  // value per day from a table, rest days, triggered concepts
void LDF93();  // advances
void LDF94();  // withholding, variant
void LDF95();  // benefit plans
void LDF96();  // withholding, annual projection

using SettlementPolicy = void (*)();
namespace settlement {
// The policy of a code, compared upper-cased over the clipped code; null for a code that
// names none. In a namespace of its own: the payroll's table has a function of the same
// name and type, and a program that loads both libraries must not take one for the other.
SettlementPolicy find_policy(std::string_view code);
}  // namespace settlement
