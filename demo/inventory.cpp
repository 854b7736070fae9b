#include "demo/inventory.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_inventory_demo() {
    // The transaction types, the workwear articles, the grouping of the consumptions and
    // December's movements of the overalls from the demo's files: the purchase, the workwear
    // of the seven employees who earn up to two minimum wages (given on Friday the 18th, the
    // 20th being a Sunday) at the running average, and a second purchase. Each movement is
    // recorded as the inventory records it, which leaves the overalls' balances: 20 units at
    // 46,750 in December, carried to January.
    std::vector<std::string> faults;
    return load_company_files({"TRA", "ART", "AAI", "MVM"}, faults);
}

}  // namespace demo
