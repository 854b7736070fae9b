#include "demo/integrated.h"

#include <string>

#include "common/classification.h"
#include "data/tables/ccf.h"
#include "demo/affiliations.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_family_fund() {
    // The family fund as the reference list has it (reference/CCF.csv): a database made by
    // init keeps the row it loaded.
    return add_missing(CCF, CCF.CCFLLAVE, [] {
        CCF.CDG_CCF = kFamilyFund;
        CCF.DSC_CCF = "Compensar";
        CCF.PORC_CCF = 4;
        CCF.CIU_UBC = "11001";
        CCF.IDTERCERO = kFamilyFundPilaCode;  // the fund's code in the PILA file
        CCF.NIT = "860066942";
        CCF.DV = DIGITODV("860066942");
    });
}

bool make_integrated_demo() {
    // The fund 4 % on the grouping "PARA", SENA 2 %, ICBF 3 %; no ESAP or ministry row: the
    // standard configuration's file of provisions, naming no fund (each employee's own). The
    // demo's rows name its family fund: its file of provisions (demo/provisions.cpp).
    // The salary payments that bear parafiscal contributions (grouping "PARA") are the
    // standard configuration's file's.
    // The parafiscal base is the payroll's salary (Tosk4:ParafBaseLab, a parameter of the
    // standard configuration's file), not the contribution base of the self-assessment.
    // Every employee's family fund is CF24: a column of the employees' file; the identity
    // document and the contributor type the return reads are the reference lists' rows.
    return put_family_fund();
}

}  // namespace demo
