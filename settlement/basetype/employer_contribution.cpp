// The base-type policy's employer contribution line: a share of the concept's value, at
// the rate a bracket table gives for the employee's monthly salary (with its variable
// part) in minimum wages, written under the paying concept.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"

namespace basetype {

namespace {

std::string num_employer_contribution(double v) {
    return rt::num_text(v);
}
std::string up_employer_contribution(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The variable part of the month: the period's reported novelties and the payroll of the
// retirement month of the grouping.
void PROMEDIOMAC_(Ldf90& p, double& W_BASE_V, double& w_VlrAgr, double w_SalhMES) {
    W_BASE_V = 0;
    w_VlrAgr = 0;
    p.TBD.AGRUP_CPT_BA = p.setting("Ldf:Agrup_Cpt_BA", 20);
    if (p.debugging())
        p.debug(" promedioMACP Ldf:Agrup_Cpt_BA " + p.TBD.AGRUP_CPT_BA.clip() + " w_SalhMES$ " +
                num_employer_contribution(w_SalhMES));
    const std::string grouping = rt::clip(p.TBD.AGRUP_CPT_BA.str());
    if (grouping.empty()) return;
    W_BASE_V = O_BASENV(grouping, EMP.EMPLEADO.str(), 0);
    const rt::Date to = LQE.F_RETIRO;
    const rt::Date from = rt::make_date(rt::month_of(to), 1, rt::year_of(to));
    w_VlrAgr = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                        to, 0);
    if (p.debugging())
        p.debug(" ANTERIOR w_VlrAgr$ " + num_employer_contribution(w_VlrAgr) +
                " O_SALPRO DE LA AGRUPACION ldf:Agrup_CPT_BA " + grouping + " DEL " +
                trace_date(from) + " AL " + trace_date(to));
}

}  // namespace

void AUXILIO_EMPRESA(Ldf90& p) {
    Grptbc& t = p.TBD;
    double w_SalhMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    t.AJUSTMIN = p.setting("Ldf:AjustMin", 4);
    if (p.debugging()) p.debug("");
    if (p.debugging())
        p.debug(" Inicia Aporte Empresar Ldf:CptoPago " + t.CPTOPAGO.clip() + " Ldf:TablaImp " +
                t.TABLAIMP.clip() + " LOC:W_VALOR " + num_employer_contribution(p.LOC_W_VALOR) +
                " w_SalhMES$ " + num_employer_contribution(w_SalhMES) + " Vsy:SAL_MIN_LEGA " +
                num_employer_contribution(VSY.SAL_MIN_LEGA) + " Ldf:AjustMin" + t.AJUSTMIN.clip());
    double W_BASE_V = 0, w_VlrAgr = 0;
    PROMEDIOMAC_(p, W_BASE_V, w_VlrAgr, w_SalhMES);
    w_SalhMES += W_BASE_V + w_VlrAgr;
    if (!(VSY.SAL_MIN_LEGA > 0)) return;
    if (up_employer_contribution(t.AJUSTMIN.str()) == "S" && VSY.SAL_MIN_LEGA > w_SalhMES)
        w_SalhMES = VSY.SAL_MIN_LEGA;
    const double EnSalMIN = w_SalhMES / VSY.SAL_MIN_LEGA;
    if (p.debugging())
        p.debug(" w_SalhMES$ " + num_employer_contribution(w_SalhMES) + " w_VlrAgr$ " +
                num_employer_contribution(w_VlrAgr) + " EnSalMIN$ " +
                num_employer_contribution(EnSalMIN));
    if (rt::clip(t.TABLAIMP.str()).empty() || !(EnSalMIN > 0)) return;
    if (rt::clip(t.CPTOPAGO.str()).empty()) return;
    TBC.CONCEPTO = rt::fit_at_most(t.CPTOPAGO.str(), 4);
    if (O_TABIMP(t.TABLAIMP.str(), EnSalMIN) == 0) return;
    const double contribution = TIM.VAR_IMP_01 * p.LOC_W_VALOR / 100;
    p.W_VALOR = contribution;
    TBC.TIPO = "1";
    if (p.debugging())
        p.debug(" Aporte Empresar " + num_employer_contribution(contribution) +
                " Buscado en la tabla de impuesto " + t.TABLAIMP.clip() + " Base " +
                num_employer_contribution(EnSalMIN) + " TIM:Var_Imp_01 " +
                num_employer_contribution(TIM.VAR_IMP_01) + " TBC:CONCEPTO " + TBC.CONCEPTO.clip());
    if (!(p.W_VALOR > 0)) return;
    // A line of its own: a hand-entered line of the concept in the buffer stays as written.
    const rt::RecordSnapshot kept = LQD.snapshot();
    LQD.clear();
    p.GRABAR_LQD();
    LQD.restore(kept);
}

}  // namespace basetype
