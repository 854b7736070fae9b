// The day-count allowance: an aid paid per period, per day worked or by full month, whose
// value per period comes from the concept (a value, or days of the year's transport
// subsidy); the body takes the reported novelties and the controls that leave the concept
// unpaid, LIQUIDAR the period condition, vacation rule, value per period, employee
// groupings and the choice of the payment routine.
#include "payroll/policies/daycount/lq26a.h"

#include <string>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
std::int32_t whole(std::size_t which) {
    return static_cast<std::int32_t>(rt::to_whole(concept_number(which)));
}
std::uint8_t byte(std::size_t which) {
    return static_cast<std::uint8_t>(rt::to_whole(concept_number(which)) & 0xFF);
}

}  // namespace

Lq26a::Lq26a() : policy::Frame("LQ26A") {}

bool Lq26a::in_grouping(std::string_view grouping, std::string_view datum, bool with_datum) {
    rt::OpenedHere ogr(OGR);
    const employee_reads::OccupationGroup row =
        with_datum ? employee_reads::occupation_group(EMP.EMPLEADO.str(), grouping, datum)
                   : employee_reads::occupation_group(EMP.EMPLEADO.str(), grouping);
    if (row == employee_reads::OccupationGroup::Failed) {
        full_sql_stop("SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(EMP.EMPLEADO.str()));
        return false;
    }
    return row == employee_reads::OccupationGroup::Found;
}

void Lq26a::body() {
    GLO.MLQBASE = 0;
    TBC_.GRBHORAS = concept_value(var("GrbHoras"));
    TBC_.DEBUG = byte(var("Debug"));
    DEBUG = TBC_.DEBUG;
    TBC_.NPAG = concept_value(var("Npag"));
    TBC_.MNJNPAG = concept_value(var("MnjNpag"));
    TBC_.CPTREPORTADO = concept_value(var("CptReportado"));
    TBC_.RESPPRIMLIQ = concept_value(var("RespPrimliq"));
    TBC_.CTROLFECHANT = whole(var("CtrolFechAnt"));
    TNMHORS_POR_MES = TNM.HORS_POR_MES;
    PAGOTRO = 0;
    GLO.W_VLR_LIQ = 0;
    // The concept whose novelties are the reported base, then the concept's own, whose
    // work values are the ones left.
    if (!TBC_.CPTREPORTADO.blank()) W_REPBAS = O_NOVREP(TBC_.CPTREPORTADO.clip());
    W_REP = O_NOVREP(TBC.CONCEPTO.str());
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (debugging())
        debug(" LQ26A Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str() +
              " Reportadas " + num_lq26a(W_REP) + " Base reportada " + num_lq26a(W_REPBAS) +
              " Npag " + TBC_.NPAG.str() + " MnjNpag " + TBC_.MNJNPAG.str() + " CtrolFechAnt " +
              num_lq26a(TBC_.CTROLFECHANT));
    if (up_is(TBC_.MNJNPAG.str(), "S") && W_REPBAS == 0 && up_is(TBC_.NPAG.str(), "S")) {
        if (debugging()) debug(" LQ26A No liquidado: sin base reportada");
        return;
    }
    // The seniority control date: hired on or after it, not paid.
    if (TBC_.CTROLFECHANT >= 1 && EMP.F_ANTIGUEDAD.day_number() >= TBC_.CTROLFECHANT) {
        if (debugging())
            debug(" LQ26A No liquidado por fecha de antigüedad " + trace_date(EMP.F_ANTIGUEDAD));
        return;
    }
    if (W_REP > 0) {
        if (GLO.W_HRS > 0 && GLO.W_VLR == 0) VALORIZA();
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    W_LQ = 0;
    W_LH = 0;
    if (W_REP < 1) LIQUIDAR();
    // A reliquidation may turn a zero value into a difference or a refund.
    const std::string reliquida = up(TBC_.RELIQUIDA.str());
    if (reliquida == "V" || reliquida == "F" || GLO.W_VLR_LIQ > 0) MVTLIQ();
}

void Lq26a::LIQUIDAR() {
    if (TBC_.NPAG.str() == "S" && W_REPBAS < 1) {
        if (debugging()) debug(" LQ26A No liquidado: Npag sin base reportada");
        return;
    }
    TBC_.N_CON_PER = byte(var("N_Con_Per"));
    N_CON_PER = TBC_.N_CON_PER;
    TBC_.TIEMPOIGUAL = concept_value(var("Tiempoigual"));
    TBC_.RESTVAC = concept_value(var("RestVac"));
    RESTVAC = TBC_.RESTVAC.clip();
    TBC_.BUSCAPRILIQ = concept_value(var("BuscaPriLiq"));
    TBC_.PAGENVAC = concept_value(var("PagEnVac"));
    TBC_.TIPCLD = concept_value(var("TipCld"));
    TBC_.LIQHRSPRD = concept_value(var("LiqHrsPrd"));
    TBC_.FCORTE = whole(var("Fcorte"));
    TBC_.HRS_DIAANT = concept_number(var("Hrs_DiaAnt"));
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    Fact = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = TNM.HRS_DIA * Fact;
    TBC_.VERDOMINGO = concept_value(var("VerDomingo"));

    SWCOND = 0;
    INDDIASPEND = "0";
    if (TBC_.N_CON_PER != 0) {
        SWCOND = 1;
        if (O_CONPER(TBC_.N_CON_PER) == 0) SWCOND = 2;
    }
    BUSCAPRILIQ();
    NOCON = 0;
    EXIT = 0;
    VERCONDICIONADOR();
    if (debugging())
        debug(" LQ26A Condicion " + num_lq26a(TBC_.N_CON_PER) + " SWCOND " + num_lq26a(SWCOND) +
              " RestVac " + TBC_.RESTVAC.str() + " Primera liquidacion " + IND_P_LIQ.str() +
              " exit " + num_lq26a(EXIT) + " GLO:W_VAC " + num_lq26a(GLO.W_VAC));
    if (SWCOND == 1 || SWCOND == 2) {
        // A first payment is paid whatever the period condition.
        if (IND_P_LIQ.str() == "1") {
            EXIT = 0;
            NOCON = 1;
        }
        if (EXIT == 1) {
            if (debugging()) debug(" LQ26A No liquidado por condicion de periodo");
            return;
        }
    } else {
        const std::string rule = up(TBC_.PAGENVAC.str());
        const bool whole_period = GLO.W_VAC == 1;
        const bool back_inside = GLO.W_VAC == 2 && GLO.F_FINAL >= GLO.F_REG_R;
        if ((rule == "N" && whole_period) || (rule == "V" && (whole_period || back_inside))) {
            if (debugging()) debug(" LQ26A No liquidado por vacaciones PagEnVac " + rule);
            return;
        }
    }

    // The value per period, in hundredths; 0 takes the concept's value.
    TBC_.VLR_SUB = concept_number(var("Vlr_Sub")) / 100;
    if (TBC_.VLR_SUB <= 0) TBC_.VLR_SUB = TBC.VALOR;
    TBC_.AGRUPEMP = concept_value(var("AgrupEmp"));
    TBC_.LIQESSO = concept_value(var("LiqESSO"));
    TBC_.PORCSUB = concept_number(var("PorcSub"));
    if (up_is(TBC_.AGRUPEMP.str(), "S")) {
        TBC_.VLRAGRUPEMP = concept_number(var("VlrAgrupEmp")) / 100;
        if (TBC_.VLRAGRUPEMP > 0) TBC_.VLR_SUB = TBC_.VLRAGRUPEMP;
    }
    SUBSIDIO_TRANSP = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SUBTRANSP"));
    GLO.MLQBASE = SUBSIDIO_TRANSP;
    if (SUBSIDIO_TRANSP <= 0) {
        trace_line(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO " +
                   GLO.ANO.str());
        return;
    }
    const std::string esso = up(TBC_.LIQESSO.str());
    if (esso == "F") {
        TBC_.VLR_SUB = policy::quotient(SUBSIDIO_TRANSP * TNM.HRS_DIA, TNM.HORS_POR_MES, "LQ26A") *
                       TBC_.VLR_SUB;
    } else if (esso == "VF") {
        TBC_.VLRAUXILIO = concept_number(var("VlrAuxilio"));
        if (TBC_.VLRAUXILIO <= 0) TBC_.VLRAUXILIO = SUBSIDIO_TRANSP;
        TBC_.VLR_SUB = policy::quotient(TBC_.VLRAUXILIO * TNM.HRS_DIA, TNM.HORS_POR_MES, "LQ26A") *
                       TBC_.VLR_SUB;
        SUBSIDIO_TRANSP = TBC_.VLRAUXILIO;
    } else if (esso != "N" && esso != "V") {
        TBC_.VLR_SUB = policy::quotient(SUBSIDIO_TRANSP * TNM.HRS_DIA, TNMHORS_POR_MES, "LQ26A") *
                       TBC_.VLR_SUB;
    }
    if (TBC_.PORCSUB > 0) {
        TBC_.VLR_SUB = TBC_.VLR_SUB * TBC_.PORCSUB / 100;
        SUBSIDIO_TRANSP = SUBSIDIO_TRANSP * TBC_.PORCSUB / 100;
    }
    if (debugging())
        debug(" LQ26A Valor periodo " + num_lq26a(TBC_.VLR_SUB) + " LiqESSO " + TBC_.LIQESSO.str() +
              " Subsidio " + num_lq26a(SUBSIDIO_TRANSP) + " PorcSub " + num_lq26a(TBC_.PORCSUB));

    TBC_.RELIQUIDA = concept_value(var("Reliquida"));
    TBC_.AGRUP_REL = concept_value(var("Agrup_Rel"));
    TBC_.CPTO_DEV = concept_value(var("Cpto_dev"));
    TBC_.OTROSUBSIDIO = concept_number(var("OtroSubsidio")) / 100;
    TBC_.CPTOTROSUBSIDIO = concept_value(var("CptOtroSubsidio"));
    TBC_.CPTOTRO = concept_value(var("CptOtro"));
    TBC_.PROPORFACT = concept_value(var("ProporFact"));
    w_finmes = GLO.F_I < GLO.F_INICIAL ? 1 : 0;

    // The concept's own employee grouping: "I" pays its members only, anything else only
    // the employees outside it.
    if (!TBC.AGRUP_TRAB.blank()) {
        TBC_.PM1PS2 = concept_value(var("Pm1Ps2"));
        const bool found =
            in_grouping(TBC.AGRUP_TRAB.clip(), TBC.DATO.clip(), TBC_.PM1PS2.str() == "D");
        TBC_.PM1PS1 = concept_value(var("Pm1Ps1"));
        if (TBC_.PM1PS1.str() == "I" ? !found : found) {
            if (debugging())
                debug(" LQ26A No liquidado por agrupacion " + TBC.AGRUP_TRAB.clip() + " Pm1Ps1 " +
                      TBC_.PM1PS1.str());
            return;
        }
    }
    if (TBC_.VLR_SUB <= 0)
        trace_line(" ATENCION vLR_SUB " + num_lq26a(TBC_.VLR_SUB) + " NO DEFINIDA ");

    TBC_.RESTABAS = concept_value(var("RestaBas"));
    TBC_.BASE_MES = concept_value(var("Base_mes"));
    TBC_.PROYJORN = concept_value(var("ProyJorn"));
    TBC_.PROYTOPE = concept_value(var("ProyTope"));
    TBC_.DIASMES = whole(var("DiasMes"));
    if (TBC_.DIASMES < 1) TBC_.DIASMES = 30;
    agr = 0;
    Sal_Pro = GLO.W_SALH_ACT * TNMHORS_POR_MES * Fact;
    Sal_Bas = Sal_Pro;

    PROMEDIO_();
    TBC_.APLICAFACTSALPRO = concept_value(var("AplicaFactSalpro"));
    if (TBC_.APLICAFACTSALPRO.blank()) TBC_.APLICAFACTSALPRO = "S";
    TBC_.TPPROMEDIO = concept_value(var("TpPromedio"));
    if (up_is(TBC_.TPPROMEDIO.str(), "AS") && Promedio == 1) {
        trace_line(" Empleado " + EMP.EMPLEADO.clip() + " NO LIQUIDADO POR ASOCIACION ");
        return;
    }
    const std::string proy_tope = up(TBC_.PROYTOPE.str());
    if (up_is(TBC_.PROYJORN.str(), "S") && proy_tope != "S" && proy_tope != "P" &&
        TBC_.APLICAFACTSALPRO.str() == "S" && Fact > 0) {
        Sal_Pro = Sal_Pro / Fact;
    }
    TBC_.N_VAR_SYS = byte(var("N_Var_Sys"));
    TBC_.N_VAR_PER = byte(var("N_Var_Per"));
    TBC_.CTL_MIN = concept_value(var("Ctl_min"));
    TBC_.AGRUP_CPT_BH = concept_value(var("Agrup_Cpt_BH"));
    TBC_.AGRUP_MIN = concept_value(var("Agrup_Min"));

    // Employee groupings that choose the payment routine; the last match stands.
    TBC_.AGRUP_SCTL = concept_value(var("Agrup_Sctl"));
    if (!TBC_.AGRUP_SCTL.blank()) {
        TBC_.DATO_SCTL = concept_value(var("Dato_Sctl"));
        if (in_grouping(TBC_.AGRUP_SCTL.clip(), TBC_.DATO_SCTL.clip(), true)) {
            W_LQ = TBC_.VLR_SUB;
            CTL_TIEMPO();
            agr = 1;
        }
    }
    if (!TBC_.AGRUP_MIN.blank()) {
        TBC_.DATO_MIN = concept_value(var("Dato_Min"));
        if (in_grouping(TBC_.AGRUP_MIN.clip(), TBC_.DATO_MIN.clip(), true)) {
            agr = 1;
            MINIMO_();
        }
    }
    TBC_.AGRUP_TIEMPO = concept_value(var("Agrup_Tiempo"));
    if (!TBC_.AGRUP_TIEMPO.blank()) {
        TBC_.DATO_TIEMPO = concept_value(var("Dato_Tiempo"));
        if (in_grouping(TBC_.AGRUP_TIEMPO.clip(), TBC_.DATO_TIEMPO.clip(), true)) {
            agr = 1;
            TIEMPO();
        }
    }
    TBC_.AGRUP_DIAS = concept_value(var("Agrup_Dias"));
    if (!TBC_.AGRUP_DIAS.blank()) {
        TBC_.DATO_DIAS = concept_value(var("Dato_Dias"));
        if (in_grouping(TBC_.AGRUP_DIAS.clip(), TBC_.DATO_DIAS.clip(), true)) {
            agr = 1;
            DIAS_();
        }
    }
    if (agr == 0) {
        TBC_.TPPAGO = concept_value(var("TpPago"));
        if (TBC_.TPPAGO.blank()) {
            // Each flag set overrides the one before; any non-blank value counts.
            PAGA = "";
            TBC_.PAGA_MIN = concept_value(var("Paga_min"));
            if (!TBC_.PAGA_MIN.blank()) PAGA = "M";
            TBC_.PAGA_TIEMPO = concept_value(var("Paga_Tiempo"));
            if (!TBC_.PAGA_TIEMPO.blank()) PAGA = "T";
            TBC_.PAGA_DIAS = concept_value(var("Paga_Dias"));
            if (!TBC_.PAGA_DIAS.blank()) PAGA = "D";
            TBC_.PAGA_MES = concept_value(var("Paga_Mes"));
            if (!TBC_.PAGA_MES.blank()) PAGA = "MC";
        } else {
            PAGA = TBC_.TPPAGO.clip();
        }
        wHorasAusencia = 0;
        const std::string route = up(PAGA.str());
        if (debugging()) debug(" LQ26A Forma de pago " + route);
        if (route == "T") {
            TIEMPO();
        } else if (route == "D") {
            DIAS_();
        } else if (route == "MC") {
            MES_COMPLETO();
        } else {
            MINIMO_();
        }
    }
    GLO.W_VLR_LIQ += W_LQ;
    GLO.W_HRS_LIQ += W_LH;
    if (debugging())
        debug(" LQ26A FIN Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str() +
              " Valor " + num_lq26a(GLO.W_VLR_LIQ) + " Horas " + num_lq26a(GLO.W_HRS_LIQ));
}

}  // namespace daycount_allowance

void LQ26A() {
    daycount_allowance::Lq26a call;
    try {
        call.body();
    } catch (const daycount_allowance::CallEnded&) {
        // A refund ended the call; the concept's code and type are already back.
    }
    call.QDOM.free();
}
