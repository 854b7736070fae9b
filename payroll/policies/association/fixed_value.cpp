// The association's fixed value: whole, split over the month's periods or raised by day 31,
// prorated by the lost days or by a grouping's hours, and compared with the concept's
// arithmetic average, the excess posted under a taxed concept.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

// Builds the fixed amount in GLO.W_VLR_LIQ, then corrects it for time not worked, and last sets it
// against the concept's average. The first step adds to whatever value is already there, while the
// hours proration replaces it. The letter in "RestAusIncVac" chooses between the day proration of
// RESTAUSINCVAC and the hours proration here, and other letters keep the amount whole. The
// comparison with the average works in two calls that share Promarit and WVLRLIQ, so their order
// matters.
void Lq012::VALORFIJO() {
    policy::read_param(TBC_.TPVLRFIJO, "TpVlrFijo");
    const std::string kind = up(TBC_.TPVLRFIJO);
    if (debugging()) debug(" Inicia Valor Fijo " + num(ASE.VR_FIJO) + " TpVlrFijo " + kind);
    if (kind == "M") {
        FIJOMES();
    } else if (kind == "J" && rt::day_of(GLO.F_FINAL) == 31) {
        // The 31st is paid as one more day of the period.
        GLO.W_VLR_LIQ +=
            policy::quotient((TNM.DIAS_P + 1) * ASE.VR_FIJO, TNM.DIAS_P, "LQ012 VALORFIJO");
    } else {
        GLO.W_VLR_LIQ += ASE.VR_FIJO;
    }
    policy::read_param(TBC_.RESTAUSINCVAC, "RestAusIncVac");
    const std::string proration = up(TBC_.RESTAUSINCVAC);
    if (proration == "S" || proration == "P" || proration == "T") {
        RESTAUSINCVAC();
    } else if (proration == "A" || proration == "M") {
        FIJO_BASE_HORAS();
    }
    if (debugging())
        debug(" Valor Fijo " + num(GLO.W_VLR_LIQ) + " Npermes# " + num(Npermes) +
              " RestAusIncVac " + proration);
    policy::read_param(TBC_.RFTEPROMEDIO, "RftePromedio");
    if (up(TBC_.RFTEPROMEDIO) == "S") {
        // Kept because VERPROMEDIOARIT reduces W_VLR_LIQ to the excess and VERRESTOPROMARIT may
        // need the whole value again.
        WVLRLIQ = GLO.W_VLR_LIQ;
        VERPROMEDIOARIT();
        VERRESTOPROMARIT();
    }
}

// Divides the fixed value by the number of periods in the month: 30 days from F_I to F_F and 15
// per period give 2, so 300 adds 150.
void Lq012::FIJOMES() {
    // The periods of the month; a month without periods in the calendar counts one.
    Npermes = 0;
    // DIAS_P is a divisor and both dates must be set, or the count stays 0.
    if (TNM.DIAS_P > 0 && GLO.F_I.day_number() > 0 && GLO.F_F.day_number() > 0) {
        Npermes = static_cast<std::int32_t>(
            rt::to_whole(static_cast<double>(GLO.F_F - GLO.F_I + 1) / TNM.DIAS_P));
    }
    // Also catches a quotient that comes out as 0, so the division below has a divisor of at least
    // 1.
    if (Npermes <= 0) Npermes = 1;
    GLO.W_VLR_LIQ += ASE.VR_FIJO / Npermes;
}

// Pays the fixed value in proportion to the hours of the grouping AGRUP_CPT_BA. That field and
// AGRUPPAGO are used as they stand, so they must be filled before the call; a blank AGRUP_CPT_BA
// keeps the amount VALORFIJO has built.
void Lq012::FIJO_BASE_HORAS() {
    if (TBC_.AGRUP_CPT_BA.blank()) return;
    if (!TBC_.AGRUPPAGO.blank()) {
        Wvlrpagado += O_SALPRO(TBC_.AGRUPPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
    }
    w_Base_H = O_BASELQ(TBC_.AGRUP_CPT_BA.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    // Limits this period's hours; those of earlier periods are added after it.
    if (w_Base_H > TNM.HORS_POR_MES) w_Base_H = TNM.HORS_POR_MES;
    if (up(TBC_.RESTAUSINCVAC) == "A") {
        // "A" looks at this period alone: 300 for 60 hours, with 8 hours a day and 15 days, gives
        // 300 * 60 / 120 = 150.
        GLO.W_VLR_LIQ = policy::quotient(ASE.VR_FIJO * w_Base_H, TNM.HRS_DIA * TNM.DIAS_P,
                                         "LQ012 FIJO_BASE_HORAS");
        return;
    }
    policy::read_param(TBC_.TIPOCUOTA, "TipoCUOTA");
    // AGRUPACION is the input of PERIODOANTERIOR and ValorAgrupacion its result, so it must be set
    // before the call.
    AGRUPACION = TBC_.AGRUP_CPT_BA.str();
    PERIODOANTERIOR();
    w_Base_H += ValorAgrupacion;
    HorasDiv = up(TBC_.TIPOCUOTA) == "P" ? TNM.HRS_DIA * TNM.DIAS_P : TNM.HORS_POR_MES;
    GLO.W_VLR_LIQ = policy::quotient(ASE.VR_FIJO * w_Base_H, HorasDiv, "LQ012 FIJO_BASE_HORAS");
    if (debugging())
        debug(" Valor Fijo por horas " + num(GLO.W_VLR_LIQ) + " w_Base_H$ " + num(w_Base_H) +
              " HorasDiv$ " + num(HorasDiv));
}

// Adds up the averages of the concept's entries, matched without regard to case, and reduces the
// value to what exceeds them. For a value of 500 and an average of 300, 200 is posted under
// "CptGrabado".
void Lq012::VERPROMEDIOARIT() {
    Promarit = 0;
    const std::string concept_code = rt::upper(TBC.CONCEPTO.clip());
    for (const QpromaEntry& e : RUVAK::MOD.QPROMA.entries()) {
        if (rt::upper_equals(rt::clip_view(e.CONCEPTO.str()), concept_code)) {
            Promarit += e.PROMARIT;
        }
    }
    if (debugging())
        debug(" Promedio aritmetico " + num(Promarit) + " Valor " + num(GLO.W_VLR_LIQ));
    // Without an average there is no excess: the value stays whole and nothing is posted.
    if (Promarit <= 0) return;
    GLO.W_VLR_LIQ -= Promarit;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    policy::read_param(TBC_.CPTGRABADO, "CptGrabado");
    if (TBC_.CPTGRABADO.blank()) return;
    // The excess goes to the taxed concept; the concept itself goes on.
    const std::string kept = TBC.CONCEPTO.str();
    TBC.CONCEPTO = TBC_.CPTGRABADO.clip();
    if (debugging())
        debug(" Exceso sobre el promedio " + num(GLO.W_VLR_LIQ) + " Concepto " +
              TBC.CONCEPTO.str());
    O_MVTLIQ_();
    // VERRESTOPROMARIT leaves a value for the concept itself, so its code must be back by then.
    TBC.CONCEPTO = kept;
}

// Sets what the concept itself keeps after the excess is posted. In the example of 500 against
// 300, "R" keeps the average, 300, and any other text brings back the 500.
void Lq012::VERRESTOPROMARIT() {
    policy::read_param(TBC_.RFTEPROMRESTO, "RftePromResto");
    if (up(TBC_.RFTEPROMRESTO) == "R") {
        // With no average the value was never reduced, so it can stay as it is.
        if (Promarit > 0) GLO.W_VLR_LIQ = Promarit;
        return;
    }
    GLO.W_VLR_LIQ = WVLRLIQ;
}

}  // namespace association
