#include "demo/integrated.h"

namespace demo {

bool make_integrated_demo() {
    // The fund 4 % on the grouping "PARA", SENA 2 %, ICBF 3 %; no ESAP or ministry row: the
    // standard configuration's file of provisions, naming no fund (each employee's own). The
    // demo's rows name its family fund: its file of provisions (demo/provisions.cpp).
    // The salary payments that bear parafiscal contributions (grouping "PARA") are the
    // standard configuration's file's.
    // The parafiscal base is the payroll's salary (Tosk4:ParafBaseLab, a parameter of the
    // standard configuration's file), not the contribution base of the self-assessment.
    // Every employee's family fund is CF24 (a column of the employees' file), as the reference
    // list of funds has it; the identity document and the contributor type the return reads
    // are the reference lists' rows too.
    return true;
}

}  // namespace demo
