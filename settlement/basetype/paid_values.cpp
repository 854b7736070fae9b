// The base-type policy's bases from the value of the settlement's lines of the base
// grouping: the part above a cap in tax value units, that value times the days paid, and
// that value per day at a rate.
#include <string>

#include "common/params.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/tnm.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_paid_values(double v) {
    return rt::num_text(v);
}

// The year's tax value unit; none (with the line always written) gives 0.
double tax_value_unit() {
    const double uvt = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT"));
    if (!(uvt > 0)) {
        trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.str());
        return 0;
    }
    return uvt;
}

}  // namespace

void TPBASE_DIFM(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TOPE = p.number_setting("Ldf:Tope", 100);
    if (p.debugging())
        p.debug(" Por DIFM Ldf:Agrup_Cpt_AC " + t.AGRUP_CPT_AC.str() + " Ldf:Tope " +
                num_paid_values(t.TOPE));
    t.VLRUVT = tax_value_unit();
    if (!(t.VLRUVT > 0)) {
        p.ERROR = 1;
        return;
    }
    t.TOPE = t.TOPE * t.VLRUVT;
    if (p.debugging())
        p.debug(" VlrUVT " + num_paid_values(t.VLRUVT) + " Tope " + num_paid_values(t.TOPE));
    const double paid = p.lines(t.AGRUP_CPT_AC.str());
    p.w_vlr = paid > t.TOPE ? paid - t.TOPE : 0;
    if (p.debugging())
        p.debug(" W_vlr$ " + num_paid_values(p.w_vlr) + " w_vlrPago$ " + num_paid_values(paid) +
                " Ldf:Tope " + num_paid_values(t.TOPE));
}

void TPBASE_IBCM(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUP_CPT_BH = p.setting("Ldf:Agrup_Cpt_BH", 4);
    if (p.debugging())
        p.debug(" Por IBCM Ldf:Agrup_Cpt_AC " + t.AGRUP_CPT_AC.str() + " Ldf:Agrup_Cpt_BH " +
                t.AGRUP_CPT_BH.str());
    const double paid = p.lines(t.AGRUP_CPT_AC.str());
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_BH.str());
    const double hours = p.LDV.HRSLQD;
    if (p.debugging())
        p.debug(" w_vlrPago$ " + num_paid_values(paid) + " w_HrsPago$ " + num_paid_values(hours));
    if (!(hours > 0)) {
        p.ERROR = 1;
        return;
    }
    const double days = p.divided(hours, TNM.HRS_DIA, "TPBASE_IBCM horas por dia");
    p.w_vlr = paid * days;
    if (p.debugging())
        p.debug(" w_DiasPago$ " + num_paid_values(days) + " TNM:HRS_DIA " +
                num_paid_values(TNM.HRS_DIA));
    if (p.debugging()) p.debug(" W_vlr$ " + num_paid_values(p.w_vlr));
}

void TPBASE_BDM(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAINT = p.number_setting("Ldf:TablaInt", 10000);
    t.FACTORD = p.number_setting("Ldf:Factor", 100);
    if (!(t.FACTORD > 0)) t.FACTORD = 30.0;
    if (p.debugging())
        p.debug(" Por BDM Ldf:Agrup_Cpt_AC " + t.AGRUP_CPT_AC.str() + " Ldf:TablaInt / 10000 " +
                num_paid_values(t.TABLAINT) + " Ldf:Factor / 100 " + num_paid_values(t.FACTORD));
    if (!(t.TABLAINT > 0)) {
        p.ERROR = 1;
        return;
    }
    const double paid = p.lines(t.AGRUP_CPT_AC.str());
    t.VLRUVT = tax_value_unit();
    // Without the year's unit the base stays 0 and the concept ends in the common steps.
    if (!(t.VLRUVT > 0)) return;
    p.w_vlr = paid / t.FACTORD * t.TABLAINT;
    if (p.debugging())
        p.debug(" W_vlr$ " + num_paid_values(p.w_vlr) + " w_vlrPago$ " + num_paid_values(paid) +
                " Ldf:Factor " + num_paid_values(t.FACTORD) + " Ldf:TablaInt " +
                num_paid_values(t.TABLAINT));
}

}  // namespace basetype
