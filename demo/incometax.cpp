#include "demo/incometax.h"

#include <string_view>

#include "data/tables/prf.h"
#include "data/tables/tim.h"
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

}  // namespace demo
