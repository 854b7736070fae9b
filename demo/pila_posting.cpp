#include "demo/pila_posting.h"

namespace demo {

bool make_pila_posting_demo() {
    // The codes of the risks and of the return's parafiscal contribution types (0610, 0833 to
    // 0835), the variables by which the return's posting compares what was accrued, its
    // groupings (AUPE, AUCF, AUIC, AUSE), the vouchers AUT and PAR, their accounts and rules
    // are the standard configuration's files; the administrators' accounts at the branch are
    // columns of the demo's file of them, and its own names of four accounts rows of its
    // chart's file, loaded with its posting.
    return true;
}

}  // namespace demo
