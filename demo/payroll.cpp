#include "demo/payroll.h"

namespace demo {

bool make_payroll_demo() {
    // E005, hired on 21 December, is not yet marked to be paid (IND_P_LIQ blank): a column of
    // the employees' file.
    return true;
}

}  // namespace demo
