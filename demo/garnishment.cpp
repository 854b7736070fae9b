#include "demo/garnishment.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_garnishment_demo() {
    // The garnishment is the standard concept 1400: each reported order a percentage of the
    // garnishable pay above the non-garnishable minimum wage. Bernardo Ruiz's order (20 % of
    // what exceeds the minimum wage, up to 6,000,000, of which 1,250,000 was deducted before
    // December) is the demo's file of orders; then the company's novelties of December, which
    // name it, its loans and savings accounts (a standing order is reported for every
    // fortnight until its limit, with its percentage as the value).
    std::vector<std::string> faults;
    return load_company_files({"EBE", "NVN"}, faults);
}

}  // namespace demo
