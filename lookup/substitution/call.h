// One call of the account substitution: its arguments, the working account rebuilt
// position by position, and the value and found flag of the rule row in hand; shared by
// the substitution pass and the account sources it asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toska {

struct SubstitutionCall {
    std::string CONCEPTO;  // the concept of the line
    std::string CUENTA;    // the account argument, clipped
    std::string CCOSTO;    // the cost centre (or distribution key)
    std::uint8_t USA_NOMINA = 0;
    std::string LADO;    // side argument ("D" debit)
    std::string TP_CTA;  // account type of the self-assessment source
    std::uint8_t SALIN = 0;
    std::uint8_t BANCO = 0;
    std::string PRIMARIO;  // source table, clipped and upper-cased
    std::uint8_t DEBUG = 0;
    std::string BCO_CHEQUES;  // "Emp:Bco_Cheques"
    std::string FPG_CHEQUES;  // "Emp:FPG_Cheques"

    std::vector<std::string> working;  // the 30 positions of the working account
    std::string CAMPO;                 // the value of the row in hand
    bool ENCSUS = true;                // its found flag
    std::string result;

    bool debugging() const { return DEBUG != 0; }
    void clear_working();
};

// The account sources that read the bank, payment-form and account tables.
void source_payment_form(SubstitutionCall& c);         // "Fo"
void source_concept_cost_centre(SubstitutionCall& c);  // "C3"
void source_accounting_group(SubstitutionCall& c);     // "Gr"

}  // namespace toska
