// The demo company's share for the final settlement and for payroll by agreements: the
// social-security novelty codes and novelties, a settlement header with its lines, and an
// agreement with its contract and structure; with the row builders the tests use too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace demo {

// One social-security novelty (NVS); a new row each time.
struct SocialSecurityNoveltyRow {
    std::string document;
    std::string administrator = "EPS010";
    std::string branch = "PRINCIPAL";
    std::string service = "1";
    std::string code;
    std::string year;   // of the month it is reported in
    std::string month;  // two digits
    rt::Date start;
};

// A contract type (CTB), replaced by its code: a fixed-term one, one for a task, or
// neither (open-ended).
struct ContractTypeRow {
    std::string code;
    std::string description;
    bool fixed_term = false;
    bool task = false;
};
bool put_contract_type(const ContractTypeRow& c);

// A retirement reason (MTR), replaced by its code, with who ends the contract by it ("E" the
// employer, "T" the worker, blank neither) and whether with a just cause ("S", "N"; blank:
// the retirement says).
struct RetirementReasonRow {
    std::string code;
    std::string description;
    std::string ended_by = {};
    std::string just_cause = {};
};
bool put_retirement_reason(const RetirementReasonRow& r);

// One final-settlement header (LQE); a new row each time.
struct SettlementHeaderRow {
    std::string employee;
    rt::Date retired;
    rt::Date settled;
    std::string state = "2";            // "2": settled; blank, "0" or "1": pending
    std::string accumulation_period;    // year, month and period run together
    std::string last_payroll_period{};  // of the last payroll paid, run together
    rt::Date last_paid{};               // the day the last payroll paid up to
};

// One settlement line (LQD); a new row each time.
struct SettlementLineRow {
    std::int32_t header = 0;  // LQE.CNS
    std::string employee;
    rt::Date retired;
    std::string concept_code;
    double value = 0;
    double hours = 0;
    double days = 0;
    std::string state;              // "2": paid in kind
    std::string manual;             // not blank: entered by hand
    std::string reliquidation;      // "1": a reliquidation line
    std::int32_t reliquidated = 0;  // the settlement it reliquidates
    double value_before = 0;        // what that settlement paid of the concept
    double hours_before = 0;
    std::string area;
    std::string cost_centre;
};

// One severance record of an employee (CES): a consolidation or a payment; a new row each
// time.
struct SeveranceRecordRow {
    std::string employee;
    rt::Date date;
    std::string state = "3";  // "2": consolidated; "3": paid
    double paid = 0;          // severance paid
    double interest_paid = 0;
    double consolidated = 0;  // severance consolidated
    double interest_consolidated = 0;
    double monthly_salary = 0;
    double days = 0;
    double absence_days = 0;
    std::string fund{};
    std::string fund_financing{};
};

// One contract of an employee under an agreement (EMPV), replaced by employee and
// agreement.
struct AgreementContractRow {
    std::string employee;
    std::string agreement;
    std::string payroll_type = "01";
    std::string payroll_class = "01";
};

// One structure row of an agreement (CCOV), replaced by agreement and code.
struct AgreementStructureRow {
    std::string agreement;
    std::string code;
    std::string dimension;  // "Area", "Ccosto", ...
    std::string value;
};

// Each returns false with the thread's error state set when the row cannot be written.
// The final-settlement settings: their one row, replaced.
bool put_settlement_settings(std::string_view retirement_day_included);
// The severance settings: their one row, replaced.
bool put_severance_settings(std::int32_t days_of_year, rt::Date last_consolidation);
// The social-security novelty codes of entry, retirement and transfer from another
// administrator: their one row, replaced.
bool put_novelty_codes(std::string_view entry, std::string_view retirement,
                       std::string_view transfer_in);
bool put_social_security_novelty(const SocialSecurityNoveltyRow& n);
// `id` receives the new header's number.
bool put_settlement_header(const SettlementHeaderRow& h, std::int32_t& id);
bool put_settlement_line(const SettlementLineRow& l);
bool put_severance_record(const SeveranceRecordRow& r);
bool put_agreement_contract(const AgreementContractRow& c);
bool put_agreement_structure(const AgreementStructureRow& s);

// The novelties reported before the system and the pending final settlement of Hugo Mejía
// (E008, retired on 11 December 2026), and the agreement "CONV01" of Ana Gómez (E001) with
// its structure, from the demo's files into the thread's database; the caller decides the
// transaction.
bool make_settlement_demo();

}  // namespace demo
