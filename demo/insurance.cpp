#include "demo/insurance.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

namespace {

constexpr const char* kCompany = "PRINCIPAL";

}  // namespace

bool make_insurance_demo() {
    // The insurer is a third party of the demo's file, loaded with the treasury.
    // The insurance expense (513030, by cost centre), where the prepaid insurance is
    // amortised to, is an account of the company's files (its accounts and structures).
    // The year's group life insurance of the staff, paid in advance: the invoice's items
    // (the invoice is in the demo's file of invoices, loaded with the payment order), the
    // imputations of the documents' items, whose names describe their lines, and the
    // accounting policies that give their accounts when the invoice is posted under the
    // policy (the insurance bought for the year is deferred, the supplier's invoice a
    // payable), and the prepaid insurance amortised over twelve commercial months from
    // December, with its December instalment and the instalment's items, from the demo's
    // files.
    std::vector<std::string> faults;
    return load_company_files({"IPF", "CUTP", "FCTI", "DFR", "DFRP", "DFRI"}, faults);
}

}  // namespace demo
