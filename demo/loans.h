// The demo company's loans: Jorge Niño's (E010) loan of 1,200,000 in 12 fortnightly
// instalments of 100,000, deducted by the concept "1200" from the novelties the loan module
// reports, with the row builders the tests use too.
#pragma once

#include <string>

#include "runtime/dates.h"

namespace demo {

struct LoanRow {
    std::string number;
    std::string employee;
    std::string loan_class = "LI";
    double amount = 0;      // lent, and to pay back
    double instalment = 0;  // each instalment
    short instalments = 0;
    double repaid = 0;  // paid back so far
    double insurance = 0;
    rt::Date approved{};
    rt::Date first_instalment{};
    std::string amortisation;
};

struct LoanClassRow {
    std::string code;
    std::string description;
    std::string capital_concept;   // deducts the instalments
    std::string interest_concept;  // deducts the interest
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_loan(const LoanRow& l);
bool put_loan_class(const LoanClassRow& c);

// E010's loan, its class and concept, and the instalments of both December fortnights as
// novelties (the third and the fourth: two were paid in November).
bool make_loans_demo();

}  // namespace demo
