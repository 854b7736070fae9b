#include "demo/incometax.h"

#include <string>
#include <string_view>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tim.h"
#include "demo/conceptvars.h"
#include "demo/configuration.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_tax_bracket(const TaxBracketRow& b) {
    return upsert(TIM, TIM.TIMLLAVE, [&] {
        TIM.CLASE_TIMP = b.table_class;
        TIM.LIMITE_INF = b.lower;
        TIM.LIMITE_SUP = b.upper;
        TIM.VAR_IMP_01 = b.values[0];
        TIM.VAR_IMP_02 = b.values[1];
        TIM.VAR_IMP_03 = b.values[2];
        TIM.VAR_IMP_04 = b.values[3];
        TIM.CAMPO_IMP_01 = b.names[0];
        TIM.CAMPO_IMP_02 = b.names[1];
        TIM.CAMPO_IMP_03 = b.names[2];
        TIM.CAMPO_IMP_04 = b.names[3];
    });
}

bool put_withholding_parameters(std::string_view table_class, double exempt_percent,
                                double mandatory_percent) {
    rt::OpenedHere prf(PRF);
    PRF.clear();
    PRF.CLASE_TIMP = table_class;
    PRF.PRC_DED = exempt_percent;
    PRF.PRC_OBL = mandatory_percent;
    // The worker variables the employees declare: housing interest in the first, prepaid
    // health in the second (the dependants' number is a concept variable).
    PRF.N_VAR_TRAB = 1;
    PRF.VRB_SLD = 2;
    return PRF.add();
}

bool make_incometax_demo() {
    return make_incometax_rows(true);
}

bool make_incometax_rows(bool people) {
    // The law's figures in UVT the withholding reads by the period's date, the withholding
    // table in UVT (the bands of art. 383 of the tax statute), its parameters and the
    // withholding concepts' groupings and variables (1100 each fortnight projected to a month,
    // 1030 the indemnity withheld apart) are the standard configuration's files.
    if (!people) return true;
    // Every payment of the labour relationship is labour income (art. 103 of the tax
    // statute): the demo company's own payments join the ordinary income of the standard
    // grouping, and the attendance allowance given back lowers the income it was paid in.
    for (const char* code : {"0100", "0150", "0540", "0560", "0580", "0660", "0661", "0670"}) {
        if (!put_grouping(GroupingRow{"RFOR", code, "Ingresos laborales retención"})) return false;
    }
    if (!put_grouping(GroupingRow{"RFOR", "0151", "Ingresos laborales retención", "-"}))
        return false;
    // Every demo employee is taxed by the table, except the integral salary: procedure 2 at
    // a fixed 12 % of its taxable income.
    rt::OpenedHere emp(EMP);
    EMP.clear();
    if (!EMP.set(EMP.EMPLLAVE)) return false;
    std::vector<std::string> codes;
    while (EMP.next()) codes.push_back(EMP.EMPLEADO.clip());
    for (const std::string& code : codes) {
        EMP.clear();
        EMP.EMPLEADO = code;
        if (!EMP.get(EMP.EMPLLAVE)) return false;
        EMP.PROCEDIMTO = code == "E004" ? "2" : "1";
        EMP.PORC_RFTE = code == "E004" ? 12 : 0;
        // Carla Pérez declares 2,500,000 a month of housing interest, 300,000 of prepaid
        // health and one dependant.
        if (code == "E003") {
            EMP.VAR_TRA_01 = 2'500'000;
            EMP.VAR_TRA_02 = 300'000;
            EMP.VAR_TRA_03 = 1;
        }
        if (!EMP.put()) return false;
    }
    return true;
}

}  // namespace demo
