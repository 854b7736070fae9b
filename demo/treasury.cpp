#include "demo/treasury.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_treasury_demo() {
    // The demo's third parties (its bank, its supplier of occupational-health exams and its
    // insurer), its bank by the name the pay slips show, the company's current account it
    // pays from, the bank concept of its payments, the payment forms and the account's
    // opening balances of November and December, from its files in the order they name one
    // another. Every employee of the company is paid by transfer into a savings account of
    // bank 07: the columns of the employees' file; E003 splits her net between two accounts
    // of her own, the demo's file of them.
    std::vector<std::string> faults;
    return load_company_files({"PRO", "BCO", "BCT", "CPB", "FPF", "SBC", "EMPT"}, faults);
}

}  // namespace demo
