#include "demo/payment_order.h"

#include <string>
#include <vector>

#include "demo/company_files.h"
#include "demo/structure.h"

namespace demo {

bool make_payment_order_demo() {
    // The invoices the company received (the occupational-health exams of December's hires
    // and the staff's group life insurance, the supplier and the insurer third parties of
    // the demo's file, loaded with the treasury), the order that pays the exams by cheque
    // with its lines (the payable it cancels and the withholding on the services), and the
    // supplier's credit note on the exams with its lines, from the demo's files.
    std::vector<std::string> faults;
    // The credit note's services are charged to administration's cost centre: the services'
    // account 513525 carries the cost centre in the company's file of structures.
    return load_company_files({"FCT", "CIG", "CIGD", "CIGH", "NDC", "NDCH"}, faults);
}

}  // namespace demo
