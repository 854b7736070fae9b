// The association's caps and controls, in the order the computing routine applies them: the
// cap at "Vlr_1", a grouping of values not to be paid, the entry and retirement days, the
// days less a day type, the split at a cap in minimum wages, the absences, and last the
// percentage looked up by the month salary.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/incometax.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/policies/salary_measures.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace association {

// Reworks GLO.W_VLR_LIQ, the concept's running value, one control at a time, each switched on by
// its own parameter. The routines pass results on through GLO, TBC and the policy's members rather
// than through return values. TBC.CONCEPTO names the concept of the next posting, so a routine
// that splits a value posts one part, changes the concept, and then posts or leaves the other. A
// value of 0 at the end means that nothing is left to pay under the concept. Fact and wTtlDia may
// come from earlier steps and are reused here.
void Lq012::VERTOPE() {
    if (up(TBC_.PM1PS1) != "T") return;
    if (TBC_.VLR_1 >= GLO.W_VLR_LIQ) return;
    // The excess has to be taken before the value is overwritten. With a value of 120 and a cap of
    // 100, EXCESO is 20 and the concept keeps 100.
    EXCESO = GLO.W_VLR_LIQ - TBC_.VLR_1;
    GLO.W_VLR_LIQ = TBC_.VLR_1;
    policy::read_param(TBC_.CAMPO_2, "Campo_2");
    if (debugging())
        debug(" Liquidacion del Exceso Tope " + num(TBC_.VLR_1) + " Exceso " + num(EXCESO) +
              " Campo_2 " + TBC_.CAMPO_2.str());
    // The capped value is the concept's line, posted now.
    MVTLIQ();
    if (TBC_.CAMPO_2.blank()) {
        // No concept for the excess: the capped value is posted once, here, and nothing else.
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        return;
    }
    // The excess is not posted here: it stays in W_VLR_LIQ under the new concept, for the steps
    // that follow.
    TBC.CONCEPTO = TBC_.CAMPO_2.clip();
    GLO.W_VLR_LIQ = EXCESO;
}

// Withholds the concept when the employee has a positive sum in the grouping "Agrup_NPag". "S" in
// busca_nvn asks O_BASENV alone, "A" asks O_BASELQ alone, and any other text tries O_BASELQ first
// and turns to O_BASENV if that gives nothing positive.
void Lq012::VERAGRUPNOPAGAR() {
    policy::read_param(TBC_.AGRUP_NPAG, "Agrup_NPag");
    if (TBC_.AGRUP_NPAG.blank()) return;
    policy::read_param(TBC_.BUSCA_NVN, "busca_nvn");
    const std::string where = up(TBC_.BUSCA_NVN);
    const std::string grouping = TBC_.AGRUP_NPAG.str();
    if (where == "S") {
        w_Base_V = O_BASENV(grouping, EMP.EMPLEADO.str(), 0);
    } else if (where == "A") {
        w_Base_V = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    } else {
        w_Base_V = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        if (w_Base_V <= 0) w_Base_V = O_BASENV(grouping, EMP.EMPLEADO.str(), 0);
    }
    if (debugging())
        debug(" Agrupacion no pagar " + grouping + " busca_nvn " + where + " Valor " +
              num(w_Base_V));
    // Nothing found under the grouping: the concept keeps its value and its hours.
    if (w_Base_V <= 0) return;
    policy::read_param(TBC_.CPTNPAG, "CptNPag");
    if (!TBC_.CPTNPAG.blank()) {
        // When "CptNPag" is given, the value is posted under it before the zeroing below; after
        // that there would be no amount left to post.
        TBC.CONCEPTO = TBC_.CPTNPAG.clip();
        O_MVTLIQ_();
    }
    // The concept itself is not paid.
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
}

// Pays only the days between entry and retirement by turning the value into a daily one and
// multiplying it by the days that remain. For 300 over 30 days, with the entry 10 days after the
// start, the daily value is 10, 20 days remain and 200 is paid.
void Lq012::CONTROLINGRESO() {
    policy::read_param(TBC_.CTL_ING, "Ctl_Ing");
    if (up(TBC_.CTL_ING) != "S") return;
    policy::read_param(TBC_.CTL_INGDIV, "Ctl_IngDiv");
    bool inside = false;
    DIAST = 0;
    // A positive wTtlDia, as HALLARORD leaves it, wins over the period's days.
    if (wTtlDia > 0) DIVISORVLR = DIAST = wTtlDia;
    if (DIAST <= 0) DIVISORVLR = DIAST = TNM.DIAS_P;
    // "Ctl_IngDiv" changes the divisor alone; the days to pay still start from DIAST.
    if (TBC_.CTL_INGDIV > 0) DIVISORVLR = TBC_.CTL_INGDIV;
    // Taken before the two date checks, because they lower DIAST and the daily value must rest on
    // the full period.
    WVALORDIA = policy::quotient(GLO.W_VLR_LIQ, DIVISORVLR, "LQ012 CONTROLINGRESO");
    if (GLO.F_INICIAL < EMP.F_ANTIGUEDAD) {
        inside = true;
        // The entry day itself stays paid: from the 1st to an entry on the 11th, 10 days come off.
        DIAST -= static_cast<double>(EMP.F_ANTIGUEDAD - GLO.F_INICIAL);
    }
    if (GLO.F_INICIAL <= EMP.F_RETIRO && EMP.F_RETIRO <= GLO.F_FINAL) {
        inside = true;
        // The retirement day is worked, as the basic salary pays it.
        DIAST -= static_cast<double>(GLO.F_FINAL - EMP.F_RETIRO);
    }
    // Neither date cuts the period, so the value stays exactly as it was, whatever the divisor.
    if (!inside) return;
    // An entry after the end of the period takes off more days than there are; the value then
    // becomes 0, not negative.
    if (DIAST <= 0) DIAST = 0;
    GLO.W_VLR_LIQ = WVALORDIA * DIAST;
    if (debugging())
        debug(" Valor Liquidado por Ctl_ING " + num(GLO.W_VLR_LIQ) + " Dias " + num(DIAST) +
              " Divisor " + num(DIVISORVLR));
}

// Scales the value by the share of "Nro_dias" that is not of the type "Tipo_Dia". With 30 days, 5
// of them of that type, a value of 300 becomes 250.
void Lq012::VERIFICADIAS() {
    policy::read_param(TBC_.NRO_DIAS, "Nro_dias");
    if (TBC_.NRO_DIAS <= 0) return;
    policy::read_param(TBC_.TIPO_DIA, "Tipo_Dia");
    const std::int32_t of_type = O_DIA_FD(TBC_.TIPO_DIA.str());
    std::int32_t days = TBC_.NRO_DIAS - of_type;
    if (days < 0) days = 0;
    // The cast keeps the ratio fractional; a whole-number division would turn 25 / 30 into 0.
    GLO.W_VLR_LIQ = static_cast<double>(days) / TBC_.NRO_DIAS * GLO.W_VLR_LIQ;
    if (debugging())
        debug(" Valor Liquidado Nro_dias " + num(TBC_.NRO_DIAS) + " Dias del tipo " + num(of_type) +
              " Valor " + num(GLO.W_VLR_LIQ));
}

// Splits the value between the concept and "CptNGra". Each early return leaves the value and the
// concept untouched, so a missing parameter means no split.
void Lq012::CONTROLTOPE() {
    // Copied before the first return, since W_VLR_LIQ is overwritten by the postings below.
    VALORPAG = GLO.W_VLR_LIQ;
    policy::read_param(TBC_.CTROLTOPE, "CtrolTope");
    if (up(TBC_.CTROLTOPE) != "S") return;
    policy::read_param(TBC_.AGRUP_BASE, "Agrup_Base");
    if (TBC_.AGRUP_BASE.blank()) return;
    w_Base_V = O_BASELQ(TBC_.AGRUP_BASE.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (w_Base_V <= 0) return;
    policy::read_param(TBC_.TIPTOPBASE, "TipTopBase");
    if (TBC_.TIPTOPBASE.blank()) return;
    policy::read_param(TBC_.NSALTOPEBASE, "NSalTopeBase");
    if (TBC_.NSALTOPEBASE <= 0) TBC_.NSALTOPEBASE = 15;
    TopBase = policy::named_minimum_wage(TBC_.TIPTOPBASE.str()) * TBC_.NSALTOPEBASE;
    if (debugging())
        debug(" Base para controlar tope " + num(w_Base_V) + " Tope base " + num(TopBase) +
              " Valor " + num(VALORPAG));
    if (VALORPAG < w_Base_V) return;
    policy::read_param(TBC_.TIPOTOPEGRAB, "TipoTopeGrab");
    if (TBC_.TIPOTOPEGRAB.blank()) return;
    policy::read_param(TBC_.NSALTOPEGRAB, "Tbc:NSalTopeGrab");
    // Without a positive count the cap is two of the named minimum wages.
    if (TBC_.NSALTOPEGRAB <= 0) TBC_.NSALTOPEGRAB = 2;
    TopASE = policy::named_minimum_wage(TBC_.TIPOTOPEGRAB.str()) * TBC_.NSALTOPEGRAB;
    policy::read_param(TBC_.CPTNGRA, "CptNGra");
    if (TBC_.CPTNGRA.blank()) return;
    if (debugging())
        debug(" LIQUIDA CONCEPTO tope " + num(TopASE) + " CptNGra " + TBC_.CPTNGRA.str());
    // A value equal to the cap still goes whole to "CptNGra".
    if (TopASE >= VALORPAG) {
        TBC.CONCEPTO = TBC_.CPTNGRA.clip();
        GLO.W_VLR_LIQ = VALORPAG;
        O_MVTLIQ_();
    } else {
        // Above the cap under the concept, up to it under the non-taxed one.
        GLO.W_VLR_LIQ = VALORPAG - TopASE;
        // Must be posted before TBC.CONCEPTO changes. For a value of 2500 and a cap of 2000, 500
        // goes under the concept and then 2000 under "CptNGra".
        O_MVTLIQ_();
        TBC.CONCEPTO = TBC_.CPTNGRA.clip();
        GLO.W_VLR_LIQ = TopASE;
        O_MVTLIQ_();
    }
    // Both parts are already posted; a value left here could be paid a second time.
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
}

void Lq012::CONTROLAUSENCIAS() {
    policy::read_param(TBC_.AGRUPAUSENCIAS, "AgrupAusencias");
    if (TBC_.AGRUPAUSENCIAS.blank()) return;
    // Both cases below multiply by Fact, so it has to be set first; a positive factor from an
    // earlier step is kept.
    if (Fact <= 0) Fact = O_FACTOR(EMP.JORNADA.str());
    policy::read_param(TBC_.TPCTLAUS, "TpCtlAus");
    if (up(TBC_.TPCTLAUS) == "TIM") {
        CASO_TABLA_IMP();
    } else {
        CASO_TERMIZO();
    }
}

// Reduces the value by the share of the month's hours lost to the grouping, in earlier periods and
// in this one. With 240 hours in the month, 40 lost before and 20 now, 180 remain and three
// quarters of the value is paid.
void Lq012::CASO_TERMIZO() {
    const std::string grouping = TBC_.AGRUPAUSENCIAS.clip();
    const double month_before = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                         EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
    double in_period = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    if (in_period <= 0) in_period = O_BASENV(grouping, EMP.EMPLEADO.str(), 1);
    const double month_hours = TNM.HORS_POR_MES * Fact;
    double remaining = month_hours - month_before - in_period;
    if (remaining < 0) remaining = 0;
    // Without month hours there is no share to take, so the value is 0 and the division is
    // avoided.
    GLO.W_VLR_LIQ = month_hours <= 0 ? 0 : GLO.W_VLR_LIQ * remaining / month_hours;
    if (debugging())
        debug(" final CONTROLausencias mes " + num(month_before) + " periodo " + num(in_period) +
              " Valor " + num(GLO.W_VLR_LIQ));
}

// Turns the grouping's hours into days and takes off the amount that the table "Tabla" gives for
// them. No table or no row leaves the value as it is.
void Lq012::CASO_TABLA_IMP() {
    TBC.TABLA = policy::variable("Tabla");
    if (rt::clip(TBC.TABLA.str()).empty()) return;
    const double days =
        policy::quotient(O_BASELQ(TBC_.AGRUPAUSENCIAS.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU),
                         TNM.HRS_DIA * Fact, "LQ012 CASO_TABLA_IMP");
    w_TImp = O_TABIMP(rt::clip(TBC.TABLA.str()), days);
    if (w_TImp == 0) return;
    // VAR_IMP_01 belongs to the row O_TABIMP has just found, so no other lookup may come between.
    // It is an amount here, while PROPOR_PRUVIK reads it as a percentage.
    GLO.W_VLR_LIQ -= TIM.VAR_IMP_01;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    if (debugging())
        debug(" final CASO_TABLA_IMP dias " + num(days) + " Valor " + num(GLO.W_VLR_LIQ));
}

void Lq012::PROPOR_PRUVIK() {
    policy::read_param(TBC_.PROPORCIONAL, "Proporcional");
    if (up(TBC_.PROPORCIONAL) != "L") return;
    SalMes = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    policy::read_param(TBC_.TABLAPORC, "TablaPorc");
    // A blank table name leaves the value whole, unlike a table without a row for the salary.
    if (TBC_.TABLAPORC.blank()) return;
    w_TImp = O_TABIMP(TBC_.TABLAPORC.clip(), SalMes);
    const double factor = w_TImp != 0 ? TIM.VAR_IMP_01 / 100 : 0;
    // Without a row for the salary the value is 0.
    GLO.W_VLR_LIQ *= factor;
    if (debugging())
        debug(" Proporcional salario mes " + num(SalMes) + " factor " + num(factor) + " Valor " +
              num(GLO.W_VLR_LIQ));
}

}  // namespace association
