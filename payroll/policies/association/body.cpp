// The association policy's body, its computing routine, the lookup of the membership, the
// first-payroll test and the hours of a grouping already paid in the month.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/policies/rounding.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace association {

namespace {

// The month review's rounding by the concept's code: "A" takes a hundred-millionth off
// before rounding to hundreds; the others as the movement writers round, a blank code to
// the unit; "P" and "+" are not codes of this review and leave the value as it is.
double round_for_review(std::string_view code, double value) {
    const std::string c = rt::upper(rt::clip(code));
    // The small reduction sends an exact half down: 1250 becomes 1200, while 1251 still becomes
    // 1300.
    if (c == "A") return rt::round_to(value - 0.00000001, 100);
    if (c == "P" || c == "+") return value;
    return policy::round_by_writer_code(c, value, true);
}

}  // namespace

void Lq012::body() {
    GLO.W_VLR_LIQ = 0;
    W_REP = O_NOVREP(TBC.CONCEPTO.str());
    policy::read_param(TBC_.NNVPENCOMP, "NnvPenComp");
    policy::read_param(DEBUG, "Debug");
    policy::read_param(TBC_.GRB_INC180, "Grb_Inc180");
    policy::read_param(TBC_.GRBHORAS, "GrbHoras");
    if (debugging())
        debug(" LQ012 NnvPenComp " + TBC_.NNVPENCOMP.str() + " W_REP# " + num(W_REP) +
              " GLO:W_HRS_P " + num(GLO.W_HRS_P) + " Grb_Inc180 " + TBC_.GRB_INC180.str());
    // With "S" the pending amount stays out of the computed value, and the last test before MVTLIQ
    // lets it be posted on its own.
    const bool pending_at_posting = up(TBC_.NNVPENCOMP) == "S";
    if (!pending_at_posting && GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
        // Records that GLO.W_VLR_LIQ already contains GLO.W_VLR_P, so that LIQUIDA neither adds it
        // twice nor mistakes it for a reported value.
        pending_carried = true;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    if (debugging()) debug(" LQ012 antes de LIQUIDA " + num(GLO.W_VLR_LIQ));
    // Called even for a reported concept; LIQUIDA itself decides from "MnjNovRep" whether to
    // compute. If it returns early, the amounts added above can stand as the result.
    LIQUIDA();
    if (debugging()) debug(" LQ012 despues de LIQUIDA " + num(GLO.W_VLR_LIQ));
    // Pending novelties left for the posting are posted even when nothing was computed.
    if (GLO.W_VLR_LIQ > 0 || (pending_at_posting && GLO.W_VLR_P > 0)) MVTLIQ();
    policy::read_param(TBC_.RSPTAVLR, "Liq:RsptaVlr");
    if (debugging())
        debug(" LQ012 Liq:RsptaVlr " + TBC_.RSPTAVLR.str() + " Empleado " + EMP.EMPLEADO.clip());
    if (up(TBC_.RSPTAVLR) == "C") {
        // The employee buffer holds the stored record again.
        EMP.EMPLEADO = EMP.EMPLEADO.clip();
        // A failed read leaves a cleared employee record, so code that runs afterwards must not
        // count on EMP being filled.
        if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
    }
}

// Runs in stages: period condition, reported novelties, association value, controls, month review
// and final proportion. Every stage works on GLO.W_VLR_LIQ, and a return at any point leaves its
// current content as the result that the body tests for posting.
void Lq012::LIQUIDA() {
    policy::read_param(DEBUG, "Debug");
    policy::read_param(N_CON_PER, "N_Con_Per");
    policy::read_param(TBC_.REVISAMES, "Revisames");
    RESTVAC = policy::variable("RestVac");
    policy::read_param(TBC_.RESTVACEMP, "RestVacEmp");
    policy::read_param(TBC_.BUSCAPRILIQ, "BuscaPriLiq");
    policy::read_param(TBC_.TIPCLD, "TipCld");
    policy::read_param(TBC_.OTROCPTO, "OtroCpto");
    policy::read_param(TBC_.OTROCPT, "OtroCpt");
    policy::read_param(TBC_.TIPOCPT, "TipoCpt");
    policy::read_param(TBC_.AGRUPPAGO, "AgrupPago");
    policy::read_param(TBC_.LIQFECHAS, "LiqFechas");
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    const bool condition_met = O_CONPER(N_CON_PER) != 0;
    if (debugging())
        debug(" LIQUIDA N_Con_Per " + num(N_CON_PER) + " O_CONPER " + num(condition_met ? 1 : 0) +
              " Revisames " + TBC_.REVISAMES.str() + " RestVac " + RESTVAC + " RestVacEmp " +
              TBC_.RESTVACEMP.str() + " BuscaPriLiq " + TBC_.BUSCAPRILIQ.str() + " TipCld " +
              TBC_.TIPCLD.str() + " OtroCpto " + TBC_.OTROCPTO.str() + " OtroCpt " +
              TBC_.OTROCPT.str() + " TipoCpt " + TBC_.TIPOCPT.str() + " AgrupPago " +
              TBC_.AGRUPPAGO.str() + " LiqFechas " + TBC_.LIQFECHAS.str());
    // Three states: 0 when there is no condition, 1 when it is met and 2 when it fails. It must be
    // set before BUSCAPRILIQ, whose "MC" rule looks for 2.
    SWCOND = 0;
    if (N_CON_PER != 0) SWCOND = condition_met ? 1 : 2;
    BUSCAPRILIQ();
    if (N_CON_PER != 0 && !condition_met) {
        // A failed condition stops the concept unless something below resets EXIT. "RestVacEmp"
        // set to "S" skips RESTRICCIOVAC, which leaves only the first-payroll mark to lift the
        // stop.
        EXIT = 1;
        if (up(TBC_.RESTVACEMP) != "S") RESTRICCIOVAC();
        if (IND_P_LIQ.str() == "1") {
            EXIT = 0;
            NOCON = 1;
        }
        if (debugging())
            debug(" LIQUIDA EXIT# " + num(EXIT) + " NOCON# " + num(NOCON) + " IND_P_LIQ " +
                  IND_P_LIQ.str() + " RestVac " + RESTVAC + " GLO:W_VAC " + num(GLO.W_VAC) +
                  " GLO:TIPOPERIODO " + RUVAK::MOD.TIPOPERIODO.str());
        if (EXIT == 1) return;
    }
    policy::read_param(TBC_.NPAG, "Npag");
    if (up(TBC_.NPAG) == "S") {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.str());
        return;
    }
    // Reported novelties: only "S" computes a reported concept, combining both later.
    REPORTADO = 0;
    sige = 0;
    policy::read_param(TBC_.MNJNOVREP, "MnjNovRep");
    const bool combine = up(TBC_.MNJNOVREP) == "S";
    if (combine) {
        // The reported part is set aside and the result emptied before computing. With 100 pending
        // and 50 reported the body brings in 150, so REPORTADO becomes 50.
        if (W_REP > 0 && GLO.W_VLR_LIQ > 0) {
            // The pending value carried in is added back once, below, not held with it.
            REPORTADO = GLO.W_VLR_LIQ - (pending_carried ? GLO.W_VLR_P : 0);
            GLO.W_VLR_LIQ = 0;
            pending_carried = false;
            sige = 1;
        }
        if (W_REP == 0) sige = 1;
    } else if (up(TBC_.MNJNOVREP) == "R") {
        if (W_REP == 0) sige = 1;
    } else if (W_REP < 1) {
        sige = 1;
    }
    // Zero means the reported novelty replaces the computation, and the amounts the body carried
    // in stand as they are.
    if (sige == 0) return;
    W_SALH_ACT = GLO.W_SALH_ACT;
    VERSALFLEXIBLE();
    policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
    if (up(TBC_.PM1PS1) == "T") {
        policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
        // This pair of settings needs a concept for the excess over the cap, so a blank "Campo_2"
        // ends the routine before any association value is computed.
        if (up(TBC_.PM1PS2) == "V") {
            policy::read_param(TBC_.CAMPO_2, "Campo_2");
            if (TBC_.CAMPO_2.blank()) {
                show_notice("Debe indicar el concepto de Exceso del Tope", "LQ012",
                            rt::Icon::Exclamation);
                return;
            }
        }
    }
    policy::read_param(TBC_.VLR_1, "Vlr_1");
    // A concept without an association of its own takes the one VARCPTGEN returns. If that is
    // blank too, LQASO_ is skipped and the carried amount remains.
    if (rt::clip(TBC.ASOCIACION.str()).empty()) {
        TBC.ASOCIACION = rt::clip(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Asociacion", 1));
    }
    if (!rt::clip(TBC.ASOCIACION.str()).empty()) LQASO_();
    // LQASO_ clears the flag along with the amount, so the pending value returns here exactly
    // once: 400 computed and 100 pending give 500. If LQASO_ was skipped, the flag is still set
    // and nothing is added twice.
    if (up(TBC_.NNVPENCOMP) != "S" && !pending_carried) GLO.W_VLR_LIQ += GLO.W_VLR_P;
    pending_carried = up(TBC_.NNVPENCOMP) != "S";
    if (debugging())
        debug(" LIQUIDA despues de Asociacion " + num(GLO.W_VLR_LIQ) + " Reportado " +
              num(REPORTADO));
    // A zero result may go on only with a reported value held back, because the "V" mode below can
    // still turn it into an amount.
    if (GLO.W_VLR_LIQ <= 0 && !(combine && REPORTADO > 0)) return;
    if (combine && REPORTADO > 0) {
        policy::read_param(TBC_.TPREPORTADO, "TpReportado");
        // With 400 computed and REPORTADO at 50, "V" gives 450 and any other setting gives 200.
        // The 400 already includes any pending value added above.
        if (up(TBC_.TPREPORTADO) == "V") {
            GLO.W_VLR_LIQ += REPORTADO;
        } else {
            // The reported value is a percentage of the computed one.
            GLO.W_VLR_LIQ = REPORTADO / 100 * GLO.W_VLR_LIQ;
        }
    }
    if (GLO.W_VLR_LIQ <= 0) return;
    if (debugging()) debug(" LIQUIDA antes de controles " + num(GLO.W_VLR_LIQ));
    VERTOPE();
    VERAGRUPNOPAGAR();
    CONTROLINGRESO();
    VERIFICADIAS();
    CONTROLTOPE();
    CONTROLAUSENCIAS();
    if (debugging())
        debug(" LIQUIDA antes de Revisames " + num(GLO.W_VLR_LIQ) + " Wvlrpagado$ " +
              num(Wvlrpagado));
    if (up(TBC_.REVISAMES) == "M") {
        // Rounding comes before the comparison, so what was paid is set against the rounded amount
        // due.
        GLO.W_VLR_LIQ = round_for_review(TBC.REDONDEO.str(), GLO.W_VLR_LIQ);
        if (debugging()) debug(" LIQUIDA redondeado " + num(GLO.W_VLR_LIQ));
        if (Wvlrpagado <= 0) return;
        // Only the remainder is left: 1000 due and 700 paid give 300, and equal amounts give 0.
        // This path returns without reaching PROPOR_PRUVIK.
        if (Wvlrpagado <= GLO.W_VLR_LIQ) {
            GLO.W_VLR_LIQ -= Wvlrpagado;
            return;
        }
        // More was paid than is due: the difference is a deduction.
        policy::read_param(TBC_.CPTDEDU, "CptDedu");
        // The concept and its type are changed in the shared TBC record, so they stay changed
        // after this routine returns. Without "CptDedu" the deduction keeps the original concept
        // code.
        if (!TBC_.CPTDEDU.blank()) TBC.CONCEPTO = TBC_.CPTDEDU.str();
        TBC.TIPO = "2";
        // The operands are swapped to keep the amount positive: 1200 paid against 1000 due gives a
        // deduction of 200.
        GLO.W_VLR_LIQ = Wvlrpagado - GLO.W_VLR_LIQ;
    }
    PROPOR_PRUVIK();
}

// Finds the employee's ASE row, drops out if its condition, dates or agreement do not fit,
// computes a percentage or fixed value, and then scales it by hours. The early returns before the
// computation leave the result at zero.
void Lq012::LQASO_() {
    // Later assignments win: "OtroCpto" over "CptAsoEQ", and that over the concept's own code.
    CPT_ASE = TBC.CONCEPTO.clip();
    policy::read_param(TBC_.CPTASOEQ, "CptAsoEQ");
    if (!TBC_.CPTASOEQ.blank()) CPT_ASE = TBC_.CPTASOEQ.clip();
    if (!TBC_.OTROCPTO.blank()) CPT_ASE = TBC_.OTROCPTO.clip();
    // Whatever the body carried in is dropped; LIQUIDA adds the pending value back.
    GLO.W_VLR_LIQ = 0;
    pending_carried = false;
    {
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.clip();
        ASE.CONCEPTO = CPT_ASE.clip();
        ASE.ASOCIACION = rt::clip(TBC.ASOCIACION.str());
        // All three key fields are needed to find the row. The fields it loads are still read
        // after this block ends.
        if (!ASE.get(ASE.ASELLAVE)) {
            ASE.clear();
            if (debugging())
                debug(" no uBICADA Asociacion " + rt::clip(TBC.ASOCIACION.str()) + " Concepto " +
                      CPT_ASE.clip() + " Empleado " + EMP.EMPLEADO.clip());
            return;
        }
    }
    if (debugging())
        debug(" LQASO_ COND_PER " + num(ASE.COND_PER) + " CONVENIO " + ASE.CONVENIO.str() +
              " CNSEMPZ " + num(ASE.CNSEMPZ) + " FECHA_INI " + trace_date(ASE.FECHA_INI_DATE) +
              " FECHA_FIN " + trace_date(ASE.FECHA_FIN_DATE) + " PORCENT " + num(ASE.PORCENT) +
              " VR_FIJO " + num(ASE.VR_FIJO));
    const std::uint8_t condition = static_cast<std::uint8_t>(ASE.COND_PER & 0xFF);
    // The row carries a period condition of its own, separate from "N_Con_Per". When it fails,
    // RESTRICCIOVAC has the last word through EXIT.
    if (ASE.COND_PER > 0 && !O_CONPER(condition)) {
        RESTRICCIOVAC();
        if (EXIT == 1) return;
    }
    // Only a membership wholly outside the period is dropped; an end date with day number 0 is
    // open-ended. For 1 to 15 June, a start on 16 June or an end on 31 May gives nothing, while a
    // start on 10 June passes.
    if (TBC_.LIQFECHAS.clip() == "S" &&
        (ASE.FECHA_INI_DATE > GLO.F_FINAL ||
         (ASE.FECHA_FIN_DATE.day_number() > 0 && ASE.FECHA_FIN_DATE < GLO.F_INICIAL))) {
        return;
    }
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1 && !ASE.CONVENIO.blank()) {
        if (!rt::equal_text(ASE.CONVENIO, GLO.CONVENIO)) return;
        // A CNSEMPZ of zero or less on the row skips this comparison, so the agreement alone
        // decides.
        if (ASE.CNSEMPZ > 0 && ASE.CNSEMPZ != EMPZ.CNSEMPZ) return;
    }
    policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    w_Base_V = 0;
    // A percentage takes precedence over a fixed value when the row has both.
    if (ASE.PORCENT > 0) {
        PORCENTAJE();
    } else if (ASE.VR_FIJO > 0) {
        VALORFIJO();
    }
    // The value in proportion to the hours of a grouping against a reference time.
    Fact = O_FACTOR(EMP.JORNADA.str());
    policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    // Without an hours grouping the value is kept whole, with no scaling by time.
    if (TBC_.AGRUP_CPT_BH.blank()) return;
    policy::read_param(TBC_.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    w_Base_H = O_BASELQ(TBC_.AGRUP_CPT_BH.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    if (!TBC_.AGRUP_CPT_AU.blank()) {
        w_HrsRest = O_BASENV(TBC_.AGRUP_CPT_AU.str(), EMP.EMPLEADO.str(), 1);
        if (w_HrsRest > 0) w_Base_H -= w_HrsRest;
    }
    w_Base_HInt = rt::round_to(w_Base_H, 0.01);
    policy::read_param(TBC_.LIMITAHRS_TNM, "LimitaHrs_Tnm");
    // The comparison uses hours rounded to hundredths: 239.9999 becomes 240.00, and w_Base_H is
    // then set to exactly 240, so a tiny difference does not scale the value.
    if (TBC_.LIMITAHRS_TNM.clip() == "S" && w_Base_HInt == TNM.HORS_POR_MES) {
        w_Base_H = TNM.HORS_POR_MES;
    }
    TIEMPO = 0;
    policy::read_param(TBC_.PROMHRS, "PromHrs");
    std::string mode = up(TBC_.PROMHRS);
    // A condition on the row that is met forces the monthly reference, whatever "PromHrs" says.
    if (ASE.COND_PER > 0 && O_CONPER(condition)) mode = "M";
    if (mode == "P" || mode == "T") {
        // Reference hours of the period, reduced by the working-time factor: 15 days at 8 hours
        // with a factor of 0.5 give 60.
        TIEMPO = TNM.DIAS_P * TNM.HRS_DIA * Fact;
    } else if (mode == "M") {
        policy::read_param(TBC_.TIEMPO, "Tiempo");
        TIEMPO = TBC_.TIEMPO > 0 ? TBC_.TIEMPO : TNM.HORS_POR_MES * Fact;
        PAGAMES();
        // The reference is a month here, so the hours PAGAMES finds in the month's range are added
        // before the two are compared.
        w_Base_H += HORAS_PAGADAS;
    } else if (mode == "F") {
        policy::read_param(TBC_.TIEMPO, "Tiempo");
        // With the fallback of 1 the division below changes nothing, and the value is in effect
        // multiplied by the hours.
        TIEMPO = TBC_.TIEMPO > 0 ? TBC_.TIEMPO : 1;
    } else {
        TIEMPO = TBC.TIEMPO;
    }
    // Also protects the divisions below from a zero reference.
    if (TIEMPO <= 0) return;
    CTROLDIA31();
    if (TIEMPO != w_Base_H) {
        policy::read_param(TBC_.TIPOTIEMPO, "TipoTiempo");
        // A value of 1000 with 90 hours against 120 becomes 750 either way. With 150 hours "MENOR"
        // leaves it at 1000, while any other setting raises it to 1250.
        if (up(TBC_.TIPOTIEMPO) == "MENOR") {
            if (w_Base_H < TIEMPO) GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * w_Base_H / TIEMPO;
        } else {
            GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * w_Base_H / TIEMPO;
        }
    }
    if (debugging())
        debug(" LQASO_ w_Base_H$ " + num(w_Base_H) + " LOC:TIEMPO " + num(TIEMPO) + " PromHrs " +
              mode + " Valor " + num(GLO.W_VLR_LIQ));
}

void Lq012::BUSCAPRILIQ() {
    IND_P_LIQ = "0";
    const std::string rule = up(TBC_.BUSCAPRILIQ);
    if (rule == "S") {
        // An F_ANTIGUEDAD after the end of the period keeps the mark at "0", even while the first
        // payroll is pending.
        if (first_payroll_pending() && !(GLO.F_FINAL < EMP.F_ANTIGUEDAD)) IND_P_LIQ = "1";
    } else if (rule == "MC") {
        // Hired within the period whose condition fails.
        if (SWCOND == 2 && GLO.F_INICIAL <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= GLO.F_FINAL)
            IND_P_LIQ = "1";
    }
}

void Lq012::PAGAMES() {
    // Cleared before the blank test, so hours from an earlier call cannot be added again.
    HORAS_PAGADAS = 0;
    if (TBC_.AGRUP_CPT_BH.blank()) return;
    HORAS_PAGADAS = O_SALPRO(TBC_.AGRUP_CPT_BH.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                             EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
}

}  // namespace association

void LQ012() {
    association::Lq012 call;
    call.body();
}
