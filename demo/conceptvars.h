// The demo company's own settings of the standard concepts (employee by employee, the
// extralegal payments it turns on) and the employee groupings the variables refer to, with
// the row builders of concepts, their variables and groupings the tests use as well. Every
// builder replaces the row with its key when it is already there.
#pragma once

#include <string>
#include <string_view>

namespace demo {

struct ConceptRow {
    std::string code{};
    std::string description{};
    std::string kind = "1";    // "1" earning, "2" deduction
    std::string pay_policy{};  // computation policy of the payroll run
    std::string settlement_policy{};
    double factor = 0;
    std::string loan_module = "N";  // "S": the concept deducts loan instalments
    double value = 0;               // the concept's value or quantity
    std::string restriction{};      // restriction policy around a vacation (blank: none)
    // The employee grouping (OGR) and datum an employee needs to be paid the concept, and
    // the class of the rate table (TIM) it looks up; blank: none.
    std::string worker_grouping{};
    std::string grouping_datum{};
    std::string rate_table{};
};

struct ConceptVariableRow {
    std::string concept_code{};
    std::string relation{};
    std::string argument{};
    std::string variable{};
    std::string value{};
    std::string type = "Alfanumerica";
    std::string description{};
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_concept(const ConceptRow& c);
bool put_concept_variable(const ConceptVariableRow& v);
// A rule row of an agreement's variables.
bool put_agreement_variable(std::string_view agreement, const ConceptVariableRow& v);
// The employee belongs to the grouping, with the datum of the membership.
bool put_grouping_member(std::string_view employee, std::string_view grouping,
                         std::string_view datum = {}, std::string_view description = {});

// The standard configuration's concepts, variables and groupings from its files (rows already
// there are kept), then the demo's own concepts, variables and groupings from its files over
// them (docs/demo-company/), into the thread's database (open, with the schema); the caller
// decides the transaction.
bool make_conceptvars_demo();

}  // namespace demo
