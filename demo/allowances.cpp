#include "demo/allowances.h"

namespace demo {

bool make_allowances_demo() {
    // The allowances' concepts, their variables and groupings and their employees' groupings
    // are the demo's files (docs/demo-company/CPT.csv, CVR.csv, CAD.csv, OGR.csv); Bernardo
    // Ruiz's commissions of each fortnight and his non-salary bonus, Inés Vargas's and Jorge
    // Niño's education aid and Elena Castro's bonus are rows of its file of novelties.
    return true;
}

}  // namespace demo
