#include "demo/adjustments.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_adjustments_demo() {
    // Voucher DIS is the demo's file of vouchers'. The adjustment type, Inés Vargas's
    // adjustment of her November food allowance and Carla Pérez's 70 / 30 spread over cost
    // centres 100 and 200 are the demo's files; the basic salary marked to be reversed and
    // spread is a row of its file of concept variables.
    std::vector<std::string> faults;
    return load_company_files({"TJE", "AJE", "DNOM", "DNOX"}, faults);
}

}  // namespace demo
