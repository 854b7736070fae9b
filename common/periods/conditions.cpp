// The conditions of the current period.
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "runtime/table.h"

std::uint8_t O_CONPER(std::uint8_t n) {
    rt::OpenedHere cpr(CPR);
    // A missing period reads as a cleared record: every condition blank.
    fetch_current_period();
    const rt::CString<3>* condition = CPR.condition(n);
    if (!condition) return 1;  // only conditions 1 to 10 exist; callers treat others as set
    return condition->blank() ? 0 : 1;
}
