#include "demo/provisions.h"

#include <string>
#include <vector>

#include "data/tables/cbt.h"
#include "data/tables/cpt.h"
#include "data/tables/ppr.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace demo {

namespace {

struct Parameter {
    const char* kind;  // "V" provisions, "P" contributions
    const char* code;
    const char* description;
    const char* grouping;
    double percent;
    const char* voucher;
    const char* integral;         // GEN_RSI: "E" all but the integral salary, blank everyone
    const char* worker_grouping;  // OGR grouping of the employees it applies to
    // GEN_TCOT: "P" the contributor types whose workers earn the social benefits, "C" those
    // that pay the family fund (not the school-stage apprentice), "S" the workers not exonerated
    // of SENA and ICBF (ten minimum wages or more, art. 114-1 ET), blank every type.
    const char* by_type;
};

const Parameter kProvisionsParameters[] = {
    {"V", "0800", "Provisión cesantías", "PRES", 8.33, "PRV", "E", "", "P"},
    {"V", "0801", "Provisión intereses sobre cesantías", "PRES", 1.00, "PRV", "E", "", "P"},
    {"V", "0802", "Provisión prima de servicios", "PRES", 8.33, "PRV", "E", "", "P"},
    // The school-stage apprentice's support is no salary: no vacations either.
    {"V", "0803", "Provisión vacaciones", "VACP", 4.17, "PRV", "", "", "P"},
    {"P", "0830", "Aporte caja de compensación", "IBCP", 4, "PRF", "", "", "C"},
    {"P", "0831", "Aporte ICBF", "IBCP", 3, "PRF", "", "AP10", "S"},
    {"P", "0832", "Aporte SENA", "IBCP", 2, "PRF", "", "AP10", "S"},
};

}  // namespace

bool make_provisions_rows(bool people) {
    // The vouchers PRV and PRF, the provision and contribution codes (concepts without a
    // payroll or settlement policy, which the payroll run and the settlement pass over) and
    // their bases' groupings (PRES, VACP, IBCP) are the standard configuration's files.
    // The provisions and contributions (PPR) are the standard configuration's file's; the demo
    // names its one worker owed SENA and ICBF in a grouping (an office's own company has them
    // by the month's pay, art. 114-1 ET, nobody to name).
    for (const Parameter& p : kProvisionsParameters) {
        if (!people || !*p.worker_grouping) continue;
        const bool ok = upsert(PPR, PPR.PPRLLAVE, [&] {
            PPR.TIPO = p.kind;
            PPR.CODIGO = p.code;
            PPR.DESCRIPCION = p.description;
            PPR.AGRUPA_SU = p.grouping;
            PPR.PORC_SU = p.percent;
            PPR.COMPROBANTE = p.voucher;
            PPR.CUENTA = "%CCO%";
            PPR.GEN_RSI = p.integral;
            PPR.GEN_TCOT = p.by_type;
            PPR.AGRUPA_TRA = p.worker_grouping;
            PPR.DATO = "S";
            PPR.TIPO_TR = "D";
        });
        if (!ok) return false;
    }
    // Only David Torres earns ten minimum wages: the company pays SENA and ICBF for him
    // alone (grouping AP10, a row of the demo's file of employee groupings).
    // The integral salary's contributions on its 70 % (Demla:PrvFact_Pres and
    // Demla:AplicFact) are parameters of the standard configuration's file.
    return true;
}

bool make_provisions_demo() {
    return make_provisions_rows(true);
}

}  // namespace demo
