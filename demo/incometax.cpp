#include "demo/incometax.h"

#include "data/tables/tim.h"
#include "demo/rows.h"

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

bool make_incometax_demo() {
    // The legal bands run "over X up to Y". Each bracket here ends on the same figure the
    // next one starts on: the lookup takes the bracket with the smaller lower limit first,
    // so an income exactly on an edge falls in the band it closes, and no income between
    // two bands (a fraction of a UVT) is left without a bracket.
    struct Band {
        double over, up_to, rate, subtracted, added;
    };
    const Band bands[] = {
        {0, 95, 0, 0, 0},
        {95, 150, 19, 95, 0},
        {150, 360, 28, 150, 10},
        {360, 640, 33, 360, 69},
        {640, 945, 35, 640, 162},
        {945, 2300, 37, 945, 268},
        // The last band has no upper limit in law.
        {2300, 9999999999.0, 39, 2300, 770},
    };
    for (const Band& band : bands) {
        TaxBracketRow row;
        row.table_class = kWithholdingTableClass;
        row.lower = band.over;
        row.upper = band.up_to;
        row.values = {band.rate, band.subtracted, band.added, 0};
        row.names = {"TARIFA MARGINAL", "UVT RESTADAS", "UVT SUMADAS", ""};
        if (!put_tax_bracket(row)) return false;
    }
    return true;
}

}  // namespace demo
