// The fixed monthly value's benefits template: the concept's line in the employee's template
// in force turned into the period's value: the achievement bonus of an integral salary, the
// calculated social-security share of a flexible salary's benefit part, or the indicated
// value (split around a salary change, spread over the month, capped and moved to the
// recorded concept, or reduced by the arithmetic average).
#include <string>

#include "common/basis.h"
#include "common/declared_contributions.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empb.h"
#include "data/tables/empc.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/fixed/lq010.h"
#include "payroll/policies/params.h"
#include "payroll/policies/salary_measures.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace fixed_value {

using policy::num;
using policy::up;

// Finds the template line and passes it to the routine for its salary type, leaving the result in
// W_VLR_LIQ. It starts from 0, so each early return means no template value. LIQUIDA must set
// W_SALH_ACT, DIAST, Fact and REPORTADO before the call.
void Lq010::PLANTILABENEF() {
    GLO.W_VLR_LIQ = 0;
    const std::string type = rt::upper(rt::clip(GLO.HSLTPSALARIO.str()));
    if (type == "N") return;
    // An integral salary looks its template up in EMPB; the other types use the one already held
    // in GLO.
    if (type == "I") {
        BUSCARPLANTILLA();
    } else {
        HSLCNMED = rt::clip(GLO.HSLCNMED.str());
    }
    CONCEPTOO = GLO.TAB_C.buffer.CONCEPTO.str();
    // CptEMPC lets the line be looked up under another concept code. The value is still worked out
    // for the current concept.
    policy::read_param(TBC_.CPTEMPC, "CptEMPC");
    if (!TBC_.CPTEMPC.blank()) CONCEPTOO = TBC_.CPTEMPC.str();
    rt::OpenedHere empc(EMPC);
    CAMBIOSAL = 0;
    // An empty date means no salary change. The old line must be read before the current one,
    // because both go through the same EMPC record and the later steps expect the current line
    // there.
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        // The old template's line gives the days before the change.
        if (!RUVAK::MOD.HSLCNSEMPBA.blank()) {
            EMPC.clear();
            EMPC.EMPLEADO = EMP.EMPLEADO.str();
            EMPC.CNSEMPB = RUVAK::MOD.HSLCNSEMPBA.clip();
            EMPC.CONCEPTO = CONCEPTOO.str();
            if (!EMPC.get(EMPC.EMPCLLAVE)) {
                // Clearing after a failed read makes EMPC1_VALOR 0, so the days before the change
                // are worth nothing.
                EMPC.clear();
                trace_line(" Para el concepto " + GLO.TAB_C.buffer.CONCEPTO.str() +
                           " pantilla anterior no encontrada GLO:HSLCNSEMPBA " +
                           RUVAK::MOD.HSLCNSEMPBA.clip());
            }
            EMPC1_VALOR = EMPC.VALOR;
        }
        // An employee who entered in the period has no earlier template to split with.
        CAMBIOSAL = EMP.F_ANTIGUEDAD >= GLO.F_INICIAL ? 0 : 1;
    }
    EMPC.clear();
    EMPC.EMPLEADO = EMP.EMPLEADO.str();
    EMPC.CNSEMPB = HSLCNMED.clip();
    EMPC.CONCEPTO = CONCEPTOO.str();
    if (!EMPC.get(EMPC.EMPCLLAVE)) {
        trace_line(" Error EMPC Empleado " + EMP.EMPLEADO.clip() + " LOC:HSLCNMED " +
                   HSLCNMED.str() + " TBC:CONCEPTOO " + CONCEPTOO.str());
        EMPC.clear();
        return;
    }
    if (debugging())
        debug(" PLANTILABENEF Plantilla " + HSLCNMED.str() + " Tipo " + type + " Valor " +
              num(EMPC.VALOR) + " Calculado " + EMPC.CALCULADO.str() + " Cond_Per " +
              num(EMPC.COND_PER) + " ValorLiq " + num(EMPC.VALORLIQ));
    // When the line's own period condition fails, the vacation rules can still let the value
    // through. NOT_PAID at 1 ends the step with the value at 0.
    if (EMPC.COND_PER > 0 && !O_CONPER(static_cast<std::uint8_t>(EMPC.COND_PER & 0xFF))) {
        RESTRICCIOVAC();
        if (NOT_PAID == 1) return;
    }
    if (type == "I") {
        INDICADORES();
        return;
    }
    // Must come before both branches: the calculated benefit compares SALARIOMES with
    // SALARIOMES70, and the fixed value can test SALARIOMES against the cap.
    SALARIOINTEGRAL();
    policy::read_param(TBC_.CPTGRABADO, "CptGrabado");
    if (rt::to_number(EMPC.CALCULADO.str()) == 1) {
        BENEFICIOCALCULADO();
    } else {
        BENEFICIOINDICADO();
    }
    // A split value already counts its own days, so it is not prorated by hours again.
    // BENEFICIOINDICADO sets CAMBIOSAL back to 0 when the split gives nothing, which lets the
    // proration run.
    if (CAMBIOSAL != 1) PROPORCION();
}

// Leaves HSLCNMED empty when the employee has no template row. The ascending order is what makes
// the last row read the highest number.
void Lq010::BUSCARPLANTILLA() {
    HSLCNMED = "";
    const std::string statement =
        "SELECT * FROM EMPB WHERE  EMPB.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY EMPB.CNSEMPB";
    rt::OpenedHere empb(EMPB);
    if (!EMPB.send_sql(statement)) {
        coded_stop(" EMPB ");
        return;
    }
    // The last template number wins.
    while (EMPB.next()) HSLCNMED = EMPB.CNSEMPB.str();
    // The loop can end on a failed read as well as after the last row, so the failure is tested
    // afterwards.
    if (policy::read_failed()) coded_stop(" EMPB ");
}

// Pays an integral salary's bonus by achievement, and needs a reported amount; without one the
// value stays 0. A line without a positive budget gives 0 before the division is reached.
void Lq010::INDICADORES() {
    if (W_REP <= 0 || REPORTADO <= 0) return;
    if (EMPC.VALORLIQ <= 0) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        return;
    }
    // The reported value is the amount achieved against the line's budget.
    CUMPLIM = REPORTADO / EMPC.VALORLIQ * 100;
    if (debugging())
        debug(" CUMPLIMIENTO " + num(CUMPLIM) + " EJECUTADO " + num(REPORTADO) + " PRESUPUESTO " +
              num(EMPC.VALORLIQ) + " PESO " + num(EMPC.VALOR) + " % MINIMO CUMPLIEMTO " +
              num(GLO.HSLPORCDESAL));
    // Reaching the minimum exactly pays.
    if (GLO.HSLPORCDESAL > CUMPLIM) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        return;
    }
    SALARIO = TNM.DIAS_P * TNM.HRS_DIA * W_SALH_ACT;
    // Two percentages are multiplied, hence the 10000. A salary of 3000000, an achievement of 80
    // and a line value of 10 give 240000.
    GLO.W_VLR_LIQ = SALARIO * CUMPLIM * EMPC.VALOR / 10000;
    GLO.W_HRS_LIQ = 0;
}

// Sets the monthly salary and its salary share for the steps that follow. An integral employment
// relation is adjusted first, so the share is taken from the adjusted amount.
void Lq010::SALARIOINTEGRAL() {
    SALARIOMES = W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
        policy::read_param(TBC_.FACT_PRES, "FACT_PRES");
        SALARIOMES = policy::integral_month_salary(SALARIOMES, TBC_.FACT_PRES.str());
    }
    // The share follows HSLPORCDESAL, whatever the number in the field's name: at 60, a salary of
    // 5000 gives 3000.
    SALARIOMES70 = SALARIOMES * GLO.HSLPORCDESAL / 100;
}

// Applies the percentage to the gap between the full salary and its salary share, each capped
// separately. With a salary of 5000, a share of 3500, a cap of 4000 and a percentage of 0.04, the
// value is (4000 - 3500) * 0.04 = 20. When both amounts reach the cap, the value is 0.
void Lq010::BENEFICIOCALCULADO() {
    if (rt::upper(rt::clip(GLO.HSLTPSALARIO.str())) != "F") return;
    VERPORCENTJE();
    // The flexible part between the capped salary and its salary share.
    SlrTope = SALARIOMES;
    TOPE_SALARIOS();
    if (VlrTop < SlrTope) SlrTope = VlrTop;
    Variable2 = SlrTope;
    SlrTope = SALARIOMES70;
    TOPE_SALARIOS();
    if (VlrTop < SlrTope) SlrTope = VlrTop;
    Variable3 = SlrTope;
    Vlrlq = (Variable2 - Variable3) * Porctje;
    // DIAST still holds the period's days here, so the division must come before the absences are
    // taken from it.
    Valordia = policy::quotient(Vlrlq, DIAST, "LQ010 BENEFICIOCALCULADO");
    if (up(TBC_.REVISAMES) == "M") {
        FINICIAL = GLO.F_I;
        FFINAL = GLO.F_F;
    } else {
        FINICIAL = GLO.F_INICIAL;
        FFINAL = GLO.F_FINAL;
    }
    wHrsAus = 0;
    BUSCARAUSVACINC();
    O_RSTAUS();
    DIAST -= wHrsAus;
    GLO.W_VLR_LIQ = Valordia * DIAST;
    if (debugging())
        debug(" BENEFICIOCALCULADO Porcentaje " + num(Porctje) + " Salario " + num(Variable2) +
              " Salario % " + num(Variable3) + " Valor " + num(Vlrlq) + " Dias " + num(DIAST) +
              " Liquidado " + num(GLO.W_VLR_LIQ));
}

// Porctje is a fraction: PorcSS at 4 gives 0.04. A TpPorc outside the listed sources leaves it at
// 0, and the benefit with it.
void Lq010::VERPORCENTJE() {
    Porctje = 0;
    policy::read_param(TBC_.TPPORC, "TpPorc");
    const std::string source = up(TBC_.TPPORC);
    if (source == "V") {
        TBC_.PORCSS = policy::number("PorcSS") / 100;
        Porctje = TBC_.PORCSS;
    } else if (source == "ESE" || source == "R" || source == "S" || source == "P") {
        SEGUMATRICULA();
    }
}

// Only R and S are passed on as the service type; ESE and P go with an empty one.
void Lq010::SEGUMATRICULA() {
    const std::string source = up(TBC_.TPPORC);
    TIPOSERVICIO = source == "R" || source == "S" ? rt::clip(TBC_.TPPORC.str()) : std::string();
    Porctje = O_PCTJESS(EMP.DOCTO_IDENT.str(), GLO.TAB_C.buffer.CONCEPTO.str(), TIPOSERVICIO.str(),
                        " ", DEBUG);
}

// Sets VlrTop to the named wage times NSalTope, where a missing or negative count means 1. A wage
// of 1000 and a count of 10 give 10000. Without a wage name VlrTop stays 0, and the callers
// compare against that 0 as they would any cap.
void Lq010::TOPE_SALARIOS() {
    VlrTop = 0;
    policy::read_param(TBC_.SALARIOSTOPE, "SalariosTope");
    if (TBC_.SALARIOSTOPE.blank()) return;
    policy::read_param(TBC_.NSALTOPE, "NSalTope");
    if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 1.0;
    VlrTop = policy::named_minimum_wage(TBC_.SALARIOSTOPE.str()) * TBC_.NSALTOPE;
}

// Tries the split around a salary change first, and falls back to the fixed value when the split
// gives nothing. A line without a positive value pays nothing.
void Lq010::BENEFICIOINDICADO() {
    if (EMPC.VALOR <= 0) return;
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        CAMBIO_SAL();
        if (w_Vlr_Liq > 0) {
            // The split value is final: no proration follows.
            GLO.W_VLR_LIQ += w_Vlr_Liq;
            return;
        }
        CAMBIOSAL = 0;
    }
    policy::read_param(TBC_.TPVLREMPC, "TpVlrEMPC");
    // The percentage mode computes nothing.
    if (up(TBC_.TPVLREMPC) == "P") return;
    VALORFIJO();
}

// Splits the period at the change date and pays each part at its own template's daily value. For
// days 1 to 15 with the change on the 6th, 5 days come before and 10 from it; lines of 150 and 300
// over 15 days give 10 * 5 + 20 * 10 = 250 when no days are lost.
void Lq010::CAMBIO_SAL() {
    if (CAMBIOSAL != 1) return;
    policy::read_param(TBC_.DIASLABREG, "DiasLabReg");
    if (TBC_.DIASLABREG.blank()) TBC_.DIASLABREG = "NDA";
    // The days before the change, at the old template's value.
    w_DA = GLO.W_F_CAMBIO - GLO.F_INICIAL;
    // RESTARALL and MANEJOFEBRERO overwrite DiaRst and DIASFEB on each call, so the first part
    // must be finished before the second starts. A change on the first day of the period gives an
    // empty range and no lost days.
    RESTARALL(GLO.F_INICIAL, GLO.W_F_CAMBIO - 1);
    FctlFeb = GLO.W_F_CAMBIO;
    MANEJOFEBRERO();
    w_DA = w_DA + DIASFEB - DiaRst;
    if (w_DA <= 0) w_DA = 0;
    // The days from the change, at the current one's.
    w_DD = GLO.F_FINAL - GLO.W_F_CAMBIO + 1;
    RESTARALL(GLO.W_F_CAMBIO, GLO.F_FINAL);
    FctlFeb = GLO.F_FINAL;
    MANEJOFEBRERO();
    w_DD = w_DD + DIASFEB - DiaRst;
    if (w_DD <= 0) w_DD = 0;
    w_Vlr_LiqAnt = policy::quotient(EMPC1_VALOR, TNM.DIAS_P, "LQ010 CAMBIO_SAL") * w_DA;
    w_Vlr_LiqDes = policy::quotient(EMPC.VALOR, TNM.DIAS_P, "LQ010 CAMBIO_SAL") * w_DD;
    w_Vlr_Liq = w_Vlr_LiqAnt + w_Vlr_LiqDes;
    if (debugging())
        debug(" CAMBIO_SAL w_DA$ " + num(w_DA) + " w_DD$ " + num(w_DD) + " Anterior " +
              num(EMPC1_VALOR) + " Actual " + num(EMPC.VALOR) + " Valor " + num(w_Vlr_Liq));
}

// Counts as lost the calendar days of the range, both ends included, that are not net worked days.
// Of 10 days with 8 worked, at 8 hours and a factor of 1, 64 hours turn back into 8 days and
// DiaRst is 2. It is never negative.
void Lq010::RESTARALL(rt::Date from, rt::Date to) {
    DiaRst = 0;
    if (to < from) return;
    // The net worked days of the sub-range as hours; the rest of its days are lost.
    const double hours_per_day = TNM.HRS_DIA;
    HrsLab = O_DIASLBNET(from, to, TBC_.DIASLABREG.clip(), DEBUG) * hours_per_day * Fact;
    // Puts the day's hours back after the O_DIASLBNET call, so the division uses the same figure
    // as the product and the later steps find it unchanged.
    TNM.HRS_DIA = hours_per_day;
    const double worked = policy::quotient(HrsLab, TNM.HRS_DIA * Fact, "LQ010 RESTARALL");
    DiaRst = (to - from + 1) - worked;
    if (DiaRst < 0) DiaRst = 0;
    if (debugging())
        debug(" RESTARALL " + trace_date(from) + " " + trace_date(to) + " HrsLab$ " + num(HrsLab) +
              " DiaRst$ " + num(DiaRst));
}

// Adds days only when FctlFeb is the last day of February, the calendar is C and PagaDiasFeb is
// not N: 2 days for a February of 28, 1 for one of 29. The caller sets FctlFeb first.
void Lq010::MANEJOFEBRERO() {
    DIASFEB = 0;
    if (rt::month_of(FctlFeb) != 2) return;
    policy::read_param(TBC_.PAGADIASFEB, "PagaDiasFeb");
    if (up(TBC_.PAGADIASFEB) == "N") return;
    if (rt::upper(rt::clip(NOM.CALENDARIO.str())) != "C") return;
    const long last = O_LASTDAY(FctlFeb);
    if (rt::day_of(FctlFeb) != last) return;
    // February completed to 30 days.
    DIASFEB = static_cast<std::int32_t>(30 - last);
}

// Builds the value from the line, takes off the lost days if asked, then either tests it against
// the salary cap or splits it by the arithmetic average. The two endings exclude each other, and
// RftePromedio chooses between them.
void Lq010::VALORFIJO() {
    policy::read_param(TBC_.TPVLRFIJO, "TpVlrFijo");
    if (up(TBC_.TPVLRFIJO) == "M") {
        FIJOMES();
    } else {
        GLO.W_VLR_LIQ += EMPC.VALOR;
    }
    policy::read_param(TBC_.RFTEPROMEDIO, "RftePromedio");
    policy::read_param(TBC_.RESTAUSINCVAC, "RestAusIncVac");
    if (up(TBC_.RESTAUSINCVAC) == "S") RESTAUSINCVAC();
    if (up(TBC_.RFTEPROMEDIO) != "S") {
        policy::read_param(TBC_.TPTOPE, "TpTope");
        // Chooses what is compared with the cap: the monthly salary, or the total of a grouping.
        // With a blank grouping SlrTope is left as it was.
        if (up(TBC_.TPTOPE) == "S") {
            SlrTope = SALARIOMES;
        } else {
            PORAGRUPACION();
        }
        policy::read_param(TBC_.MNJTOPE, "MnjTope");
        VlrTop = 0;
        TOPE_SALARIOS();
        if (up(TBC_.MNJTOPE) == "G") SOLOGRABADO();
        // The base comes from the line's own value, not from the reduced one. A value of 150000
        // over 15 days of 8 hours is 1250 an hour, or 300000 for 240 hours at a factor of 1.
        GLO.MLQBASE =
            rt::round_to(policy::quotient(EMPC.VALOR, TNM.DIAS_P * TNM.HRS_DIA, "LQ010 VALORFIJO") *
                             TNM.HORS_POR_MES * Fact,
                         1);
    } else {
        // VERPROMEDIOARIT lowers W_VLR_LIQ, so the value is kept here for VERRESTOPROMARIT to put
        // back.
        WVLRLIQ = GLO.W_VLR_LIQ;
        VERPROMEDIOARIT();
        VERRESTOPROMARIT();
    }
    if (debugging())
        debug(" VALORFIJO TpVlrFijo " + TBC_.TPVLRFIJO.str() + " RftePromedio " +
              TBC_.RFTEPROMEDIO.str() + " SlrTope$ " + num(SlrTope) + " VlrTop$ " + num(VlrTop) +
              " Valor " + num(GLO.W_VLR_LIQ));
}

void Lq010::FIJOMES() {
    // The month's days over a period's days, as a whole number of periods: a month of 31
    // (or 28) days still holds two fortnights.
    Npermes = static_cast<double>(GLO.F_F - GLO.F_I + 1);
    // On a payroll of 7 days, a month of 30 gives 4.29 and so 4 periods; a line of 200000 then
    // pays 50000 in each. The minimum of 1 keeps the division below from meeting a 0.
    Npermes = rt::round_to(policy::quotient(Npermes, TNM.DIAS_P, "LQ010 FIJOMES"), 1);
    if (Npermes <= 0) Npermes = 1.0;
    GLO.W_VLR_LIQ += EMPC.VALOR / Npermes;
}

void Lq010::PORAGRUPACION() {
    policy::read_param(TBC_.AGRSALARIO, "AgrSalario");
    if (TBC_.AGRSALARIO.blank()) return;
    w_Base_V = O_BASELQ(TBC_.AGRSALARIO.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    SlrTope = w_Base_V;
}

// A salary equal to the cap counts as having reached it. The amount is taken again from the line's
// VALOR, replacing what the earlier steps left in W_VLR_LIQ.
void Lq010::SOLOGRABADO() {
    if (VlrTop > SlrTope) return;
    // The salary reached the cap: the value goes to the recorded concept, under which the
    // rest of the call works.
    GLO.W_VLR_LIQ = EMPC.VALOR;
    if (GLO.W_VLR_LIQ > 0 && !TBC_.CPTGRABADO.blank()) {
        // The former code is kept in CONCEPTO but not put back here, unlike in VERPROMEDIOARIT.
        CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
        GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTGRABADO.str();
    }
}

// Adds up the averages stored for the current concept and takes them from the value. With a value
// of 500 and averages of 120 and 80, the 300 above the average is posted under CptGrabado. An
// average that covers the whole value posts nothing.
void Lq010::VERPROMEDIOARIT() {
    Promarit = 0;
    const std::string code = rt::upper(rt::clip(GLO.TAB_C.buffer.CONCEPTO.str()));
    for (const QpromaEntry& e : RUVAK::MOD.QPROMA.entries()) {
        if (rt::upper(rt::clip(e.CONCEPTO.str())) == code) Promarit += e.PROMARIT;
    }
    if (Promarit <= 0) return;
    GLO.W_VLR_LIQ -= Promarit;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    if (TBC_.CPTGRABADO.blank() || GLO.W_VLR_LIQ <= 0) return;
    // The part above the average is recorded at once, without the restriction step.
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTGRABADO.str();
    O_MVTLIQ();
    // The current code comes back before the remainder is settled, so that part does not go under
    // the recorded concept.
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
}

// Decides what the original concept keeps. With R and a positive average it is the average, 200 in
// a value of 500; with R and no average the value stays as it is. Any other setting restores the
// full 500 saved by VALORFIJO.
void Lq010::VERRESTOPROMARIT() {
    policy::read_param(TBC_.RFTEPROMRESTO, "RftePromResto");
    if (up(TBC_.RFTEPROMRESTO) == "R") {
        if (Promarit > 0) GLO.W_VLR_LIQ = Promarit;
    } else {
        GLO.W_VLR_LIQ = WVLRLIQ;
    }
}

}  // namespace fixed_value
