#include "demo/current_account.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_current_account_demo() {
    // The payment rows of each service, then December's payments to the administrators at
    // the main branch and their rows: the demo's files.
    std::vector<std::string> faults;
    return load_company_files({"PGD", "CCS", "CCH"}, faults);
}

}  // namespace demo
