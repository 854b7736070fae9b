// Procedure 2: the employee's fixed percentage (EMP.PORC_RFTE, maintained outside the
// system) applied to the taxable base the normal process left, the base brought back from
// a month to the period's hours when the concept asks for it ("ProyMes" "A", "TipoImp" "V"),
// and the result prorated by the hours of the month with "ProyectarRet" "ME" or "MT".
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"

namespace withholding {

void Lq074::PORPRCD2() {
    PROYBASEFINAL();
    CALCULALIQPRD2();
    GLO.MLQBASE = w_Base_V;
    GLO.MLQPRO_BASE = EMP.PORC_RFTE;
}

void Lq074::PROYBASEFINAL() {
    if (debugging())
        debug(" PROYBASEFINAL ProyMes " + TBC.PROYMES.clip() + " wFinMes# " +
              rt::num_text(wFinMes) + " w_Base_V$ " + rt::num_text(w_Base_V) + " wHrsMes$ " +
              rt::num_text(wHrsMes));
    if (wFinMes != 0) return;
    const std::string rule = up(TBC.PROYMES.str());
    const bool first_procedure = EMP.PROCEDIMTO.clip() == "1";
    if (!((rule == "A" && !first_procedure) || (rule == "S" && first_procedure))) return;
    // The month's base back to the hours the period covers.
    w_Base_V = ratio(w_Base_V, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    if (debugging()) debug("   Base Grabable Proyectado " + rt::num_text(w_Base_V));
}

void Lq074::CALCULALIQPRD2() {
    if (EMP.PORC_RFTE <= 0) return;
    double base = w_Base_V;
    if (up_is(TBC.TIPOIMP.str(), "V"))
        base = ratio(w_Base_V, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    GLO.W_VLR_LIQ += EMP.PORC_RFTE / 100 * base;
    if (debugging())
        debug("   Base " + rt::num_text(base) + " Liquidado " + rt::num_text(GLO.W_VLR_LIQ) +
              " wHrsMes$ " + rt::num_text(wHrsMes) + " wFinMes# " + rt::num_text(wFinMes) +
              " % empleado " + rt::num_text(EMP.PORC_RFTE) + " TipoImp " + TBC.TIPOIMP.clip() +
              " ProyectarRet " + TBC.PROYECTARRET.clip());
    if (!up_is(TBC.MNJSOBDIF.str(), "S")) VERPRIMAS();
    // The whole result so far, bonuses included, prorated by the hours of the month.
    const std::string prorate = up(TBC.PROYECTARRET.str());
    // The second policy prorates by "ME" alone, in every period of the month.
    if (second() ? prorate == "ME" : (prorate == "ME" || prorate == "MT") && wFinMes == 0) {
        GLO.W_VLR_LIQ = ratio(GLO.W_VLR_LIQ, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
        if (debugging()) debug("   Liquidado Proyectado " + rt::num_text(GLO.W_VLR_LIQ));
    }
    GLO.MLQBASE = w_Base_V;
    GLO.MLQPRO_BASE = EMP.PORC_RFTE;
}

}  // namespace withholding
