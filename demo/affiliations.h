// The demo company's branch as the social-security returns name it (its NIT with the check
// digit worked out), its cost centres, the social-security affiliations of its employees
// with the contribution settings of each entity branch, and declared contribution bases;
// with the row builders the tests use too. Every builder replaces the row with its key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace demo {

struct BranchRow {
    std::string code;
    std::string nit;  // without its check digit, which the builder works out
    std::string name;
    std::string risk_entity;
    std::string pila_code;  // the branch's code and name on the PILA file
    std::string pila_name;
};

struct AffiliationRow {
    std::string employee;
    std::string document;
    std::string entity;
    std::string branch = "PRINCIPAL";
    std::string service;
    std::int16_t salary_kind = 1;  // 2: variable salary
};

// One month of the self-assessment of an employee for one entity and service.
struct DeclaredMonthRow {
    std::string year;
    std::string month;  // two digits
    std::string entity;
    std::string branch = "PRINCIPAL";
    std::string service;
    std::string employee;
    std::string document;
    std::int32_t days = 30;
    double base = 0;
    double solidarity_fund = 0;
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_branch(const BranchRow& b);
bool put_cost_centre(std::string_view code, std::string_view description);
// Gives the employee (by code) the cost centre, keeping the rest of the employee's row.
bool assign_cost_centre(std::string_view employee, std::string_view cost_centre);
bool put_affiliation(const AffiliationRow& a);
// The total contribution of the service and the share of it, both in thousandths.
bool put_entity_settings(std::string_view entity, std::string_view branch, std::string_view service,
                         double total, double share);
// Replaces the month of the same year, month, entity, branch, service and employee.
bool put_declared_month(const DeclaredMonthRow& m);
bool put_employee_variable(std::string_view employee, std::string_view document,
                           std::string_view variable, std::string_view value);
bool put_membership(std::string_view employee, std::string_view association,
                    std::string_view concept_code, double percent, double fixed_value);

// The demo's service codes: health, pension, occupational risk, solidarity fund.
inline constexpr const char* kHealthService = "SA";
inline constexpr const char* kPensionService = "PE";
inline constexpr const char* kRiskService = "RP";
inline constexpr const char* kSolidarityService = "SF";

// The demo's administrators and family fund, real ones of the reference lists that a Bogotá
// employer affiliates to: EPS Sanitas, Porvenir, ARL Sura and Compensar (with its PILA code).
inline constexpr const char* kHealthAdministrator = "EPS005";
inline constexpr const char* kPensionAdministrator = "230301";
inline constexpr const char* kRiskAdministrator = "14-28";
inline constexpr const char* kFamilyFund = "CF24";
inline constexpr const char* kFamilyFundPilaCode = "CCF24";

// The demo's share, into the thread's database (open, with the schema); the caller
// decides the transaction.
bool make_affiliations_demo();

}  // namespace demo
