#include "demo/integrated.h"

#include <cstdint>
#include <string>

#include "common/classification.h"
#include "common/sql_literals.h"
#include "data/tables/ccf.h"
#include "data/tables/dct.h"
#include "data/tables/ppr.h"
#include "data/tables/tcot.h"
#include "demo/affiliations.h"
#include "demo/configuration.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace demo {

namespace {

// The parafiscal row of a fund type ("P"): its percentage and the grouping of its base,
// and the code and fund under which the return's posting books it.
bool put_parafiscal(std::int16_t fund_type, double percentage, const char* grouping,
                    const char* code, const char* fund) {
    rt::OpenedHere ppr(PPR);
    if (!PPR.send_sql("SELECT * FROM PPR WHERE PPR.TIPO = " + FNSQLFMT("P") +
                      " AND PPR.TIPO_CCF = " + FNSQLFMT(static_cast<long long>(fund_type)))) {
        return false;
    }
    const bool found = PPR.next();
    if (!found) {
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        PPR.clear();
        PPR.TIPO = "P";
        PPR.TIPO_CCF = fund_type;
    }
    PPR.PORCENTAJE = percentage;
    PPR.AGRUPA_SU = grouping;
    PPR.CODIGO = code;
    PPR.CDG_CCF = fund;
    // The contributions posting accrues the parafiscals under their own codes (0830 to
    // 0832): the return's types serve an occupation grouping without members, so that it
    // passes them over.
    PPR.AGRUPA_TRA = "PILA";
    PPR.DATO = "S";
    return found ? PPR.put() : PPR.add();
}

}  // namespace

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

bool put_identity_document() {
    // The citizenship card, "CC" in the PILA file.
    return upsert(DCT, DCT.DCTLLAVE, [] {
        DCT.CLASE_DOCTO = "C";
        DCT.DESCRIPCION = "Cédula de ciudadanía";
        DCT.COD_PILA = "CC";
    });
}

bool put_contributor_type(bool replace) {
    // A dependent employee, not a pensioner: the return tests "0", not a blank. A database
    // made by init has the contributor types of its reference file: they are kept.
    return (replace ? upsert : add_missing)(TCOT, TCOT.TCOTLLAVE, [] {
        TCOT.TIPO_COTIZANTE = "01";
        TCOT.DESCRIPCION = "Dependiente";
        TCOT.PENSIONADO = "0";
        TCOT.COD_TIPO = "1";
        TCOT.COD_SUBTIPO = "0";
        TCOT.COT_PARAFISCALES = 1;
    });
}

bool make_integrated_demo() {
    return make_integrated_rows(true);
}

bool make_integrated_rows(bool people) {
    // The fund 4 % on the grouping "PARA", SENA 2 %, ICBF 3 %; no ESAP or ministry row: the
    // standard configuration's file of provisions, naming no fund (each employee's own). The
    // demo's rows name its family fund.
    const char* fund = kFamilyFund;
    if (people &&
        (!put_parafiscal(3, 4, "PARA", "0833", fund) || !put_parafiscal(1, 2, "", "0835", fund) ||
         !put_parafiscal(2, 3, "", "0834", fund))) {
        return false;
    }
    // The salary payments that bear parafiscal contributions (grouping "PARA") are the
    // standard configuration's file's.
    // The parafiscal base is the payroll's salary (Tosk4:ParafBaseLab, a parameter of the
    // standard configuration's file), not the contribution base of the self-assessment.
    if (people && !put_family_fund()) return false;
    if (!put_identity_document()) return false;
    // Every employee's family fund is CF24: a column of the employees' file.
    return put_contributor_type(people);
}

}  // namespace demo
