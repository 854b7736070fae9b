// The vacation base spread over its months: the current month's own base revised alone, then
// each later month of the vacation queue, the contribution summed; and a negative result
// turned into a refund line or a run message.
#include <cmath>
#include <string>

#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

namespace {

std::string num_lq67s_month_spread(double v) {
    return rt::num_text(v);
}

TabCEntry& entry_lq67s_month_spread() {
    return GLO.TAB_C.buffer;
}

}  // namespace

void Lq67s::DISTRIBUYE_QMES() {
    BaseMes = 0;
    BaseExcedente = 0;
    BaseExcedenteT = 0;
    w_DiasExced = 0;
    if (debugging())
        debug(" DISTRIBUYE_QMES BscVac_vect " + TBC.BSCVAC_VECT.clip() + " w_Dias$ " +
              num_lq67s_month_spread(w_Dias) + " w_Bas_Liq$ " + num_lq67s_month_spread(w_Bas_Liq) +
              " w_Base_T$ " + num_lq67s_month_spread(w_Base_T) + " wDiaMes$ " +
              num_lq67s_month_spread(wDiaMes));
    if (rt::upper(TBC.BSCVAC_VECT.clip()) != "C") return;
    // No days of later months in the base.
    if (w_Bas_Liq <= 0 || wDiaMes <= 30) return;
    year = rt::to_number(GLO.ANO.str());
    month = rt::to_number(GLO.MES.str());
    CREA_IBC();
    if (debugging()) debug(" BaseMes$ " + num_lq67s_month_spread(BaseMes));
    if (BaseMes <= 0) return;
    const double liquidated_before = w_Bas_Liq;
    w_Base_TOrf = w_Base_T;
    wDiaMesOrg = wDiaMes;
    CONTINUAREVTAB = 0;
    // The current month on its own base.
    if (BaseMes < w_Bas_Liq) w_Bas_Liq = BaseMes;
    w_Base_T = BaseMes;
    w_DiasOrg = w_Dias;
    wDiaMes = 30;
    BaseMesAntTop = BaseMes;
    w_Bas_LiqAntTop = w_Bas_Liq;
    REVISA_TOPE();
    BaseExcedente = liquidated_before - w_Bas_LiqAntTop;
    BaseExcedenteT = w_Base_TOrf - BaseMesAntTop;
    w_DiasExced = wDiaMesOrg - 30;
    w_Dias -= 30;
    const std::string current = GLO.ANO.clip() + GLO.MES.clip();
    const long months = QVAC1.records();
    if (debugging())
        debug(" *******RECORDS(QVAC1) " + num_lq67s_month_spread(static_cast<double>(months)) +
              " BaseExcedente$ " + num_lq67s_month_spread(BaseExcedente));
    for (QVAC1_n = 1; QVAC1_n <= months; ++QVAC1_n) {
        if (!QVAC1.get(QVAC1_n)) continue;
        if (BaseExcedente <= 0) break;
        if (months >= 2 && QVAC1_n == 1 && QVAC1.buffer.PERIODO.str() == current) continue;
        if (QVAC1_n == months) {
            // The last month takes what remains.
            w_Bas_Liq = BaseExcedente;
            w_Base_T = BaseExcedenteT;
            wDiaMes = TBC.TOPEPROPDIAS.str() == "S" ? w_Dias : w_DiasExced;
        } else {
            // A middle month: its vacation and the basic salary of its other days.
            BasicoAdel = 0;
            if (QVAC1.buffer.DIA_VAC < 30)
                BasicoAdel = (30 - QVAC1.buffer.DIA_VAC) * TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
            w_Bas_Liq = QVAC1.buffer.VLR_VAC + BasicoAdel;
            if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str()))
                w_Bas_Liq *= 1.0 - TBC.VLR_1 / 100.0;
            w_Base_T = w_Bas_Liq;
            wDiaMes = 30;
            BaseExcedente -= w_Bas_Liq;
            BaseExcedenteT -= w_Base_T;
            w_DiasExced -= 30;
        }
        if (debugging())
            debug(" IR A REVISA_TOPE QVAC1# " + num_lq67s_month_spread(QVAC1_n) + " w_Bas_Liq$ " +
                  num_lq67s_month_spread(w_Bas_Liq) + " w_Base_T$ " +
                  num_lq67s_month_spread(w_Base_T) + " wDiaMes$ " +
                  num_lq67s_month_spread(wDiaMes));
        if (w_Bas_Liq > 0) REVISA_TOPE();
    }
    if (debugging())
        debug(" FIN DISTRIBUYE_QMES BaseExcedente$ " + num_lq67s_month_spread(BaseExcedente) +
              " GLO:W_VLR_LIQ " + num_lq67s_month_spread(GLO.W_VLR_LIQ));
    REVISA_DEV();
}

void Lq67s::REVISA_DEV() {
    const std::string rounding = rt::upper(entry_lq67s_month_spread().REDONDEO.clip());
    if (debugging())
        debug(" --EN DEVOLUCION REVISA_DEV Valor Liquidado " +
              rt::format_number(GLO.W_VLR_LIQ, "@N-12") + " REDONDEO " + rounding + " RedBase " +
              TBC.REDBASE.clip());
    if (rounding == "C" && TBC.REDBASE.clip() == "N" && std::abs(GLO.W_VLR_LIQ) <= 100.0)
        GLO.W_VLR_LIQ = 0;
    if (GLO.W_VLR_LIQ >= 0) return;
    if (TBC.CAMPO_2.blank()) {
        if (debugging())
            debug(" --MENSAJE DE DEVOLUCION Ir a grabar mensaje Devolucion Seguridad Social " +
                  rt::format_number(GLO.W_VLR_LIQ, "@N-12"));
        // The amount without its picture's leading blanks, so that it fits the message's
        // 40 characters after the concept and the text.
        O_CREAMG(entry_lq67s_month_spread().CONCEPTO.clip() + " Devolucion Seguridad Social " +
                 rt::trim(rt::format_number(GLO.W_VLR_LIQ, "@N-12")));
        return;
    }
    // The refund is posted as a positive line of the refund concept.
    GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
    entry_lq67s_month_spread().TIPO = "1";
    entry_lq67s_month_spread().CONCEPTO = TBC.CAMPO_2.str();
    devol = 1;
    if (debugging())
        debug(" -- REVISA_DEV INICIA DEVOLUCION Valor Liquidado " +
              rt::format_number(GLO.W_VLR_LIQ, "@N-12") + " Tipo " +
              entry_lq67s_month_spread().TIPO.clip() + " TBC:Concepto " +
              entry_lq67s_month_spread().CONCEPTO.clip() + " devol# " +
              num_lq67s_month_spread(devol));
    if (rt::round_to(GLO.W_VLR_LIQ, 1) == 0) GLO.W_VLR_LIQ = 0;
}

}  // namespace contribution
