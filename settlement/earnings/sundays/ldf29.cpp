// The Sunday policy's frame: the value reported for the concept (its line, its hours, the
// novelties of a grouping) or the computed one, the valuation of the counted days, the
// stretch and the road that counts or values them, and the payroll period of the
// retirement date.
#include "settlement/earnings/sundays/ldf29.h"

#include <string>

#include "common/basis.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace sundays {

namespace {
std::string up_ldf29(std::string_view text) {
    return rt::upper(rt::clip(text));
}
std::string setting_ldf29(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number(std::string_view name) {
    return settlement::variable_number(name);
}
bool retirement_day_included() {
    return up_ldf29(VLD.F_RET_INCL.str()) == "S";
}
}  // namespace

bool Ldf29::debugging() const {
    return TBD.DEBUG != 0;
}

void Ldf29::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Ldf29::concept_code() const {
    return TBC.CONCEPTO.clip();
}

// A zero divisor yields 0 instead of stopping the settlement, so the caller's amount falls to 0
// and the trace line tells why.
double Ldf29::ratio(double dividend, double divisor, std::string_view what) const {
    if (divisor != 0) return dividend / divisor;
    trace_line("LDF29 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return 0;
}

double Ldf29::settled(std::string_view grouping, bool hours) const {
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return hours ? ZELOT::MOD.LDV.HRSLQD : ZELOT::MOD.LDV.VLRLQD;
}

void Ldf29::run() {
    TBD.DEBUG = settlement::debug_on() ? 1 : 0;
    W_VALOR = LQD.VALOR;
    W_HORAS = LQD.HORAS;
    LQEF_RETIRO = LQE.F_RET_ANT;
    const std::string cost_centre = LQE.CCOSTO.str();
    LIQUIDA();
    // Three cases record nothing here: the road has written its own lines, the line already
    // carries its value (MANUAL), or the value came out zero or negative.
    if (!ended && MANUAL != 1 && W_VALOR > 0) {
        GRABARLQD(TBC.CONCEPTO.str(), 0, W_HORAS, W_VALOR, ZELOT::MOD.LDV.SAL_PRO_CPT);
    }
    // The header's dates and cost centre are the call's only.
    LQE.F_RET_ANT = LQEF_RETIRO;
    // Restoring after every way out of LIQUIDA matters because some of them leave F_RET_ANT one
    // day short, and CARGAR_LABOR overwrites the cost centre for each line it records.
    LQE.CCOSTO = cost_centre;
}

void Ldf29::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting_ldf29("Ldf:Npag", 4);
    if (TBD.NPAG.clip() == "S") {
        if (debugging()) debug("No va a liquidar el concepto " + concept_code());
        return;
    }
    TBD.CALDIAS = setting_ldf29("Ldf:CalDias", 1);
    W_REP = 0;
    if (up_ldf29(TBD.CALDIAS.str()) != "C") VERIFICA_NVN();
    // W_REP tells where the value comes from: 1 and 2 a novelty (value, or hours only), 3 the line
    // itself, 4 the line's hours, 0 nothing reported. A novelty outranks the line. A line marked
    // in MANUAL_ with 16 hours and no value gets 4; one with neither gets 3, which stops any
    // computing and records nothing.
    if (W_REP < 1 && (LQD.VALOR > 0 || !LQD.MANUAL_.blank())) {
        W_REP = 3;
        if (LQD.HORAS > 0 && !(LQD.VALOR > 0)) {
            W_REP = 4;
        } else {
            MANUAL = 1;
        }
    }
    const ZelotModule& m = ZELOT::MOD;
    // PROCESO has not run on this path, so SAL_PRO_LIQ is used as it stands: 2,400,000 over 240
    // hours is 10,000, and 16 hours give 160,000.
    if (W_REP == 4) {
        W_SAL_HR = ratio(m.LDV.SAL_PRO_LIQ, TNM.HORS_POR_MES, "horas por mes");
        W_HORAS = LQD.HORAS;
        W_VALOR = W_SAL_HR * LQD.HORAS;
    }
    TBD.PM2PS3 = setting_ldf29("Ldf:Pm2Ps3", 4);
    MANEJOREP = TBD.PM2PS3.clip();
    if (debugging())
        debug(" LDF29 W_REP# " + rt::num_text(W_REP) + " W_HORAS " + rt::num_text(W_HORAS) +
              " W_VALOR " + rt::num_text(W_VALOR) + " Ldf:Pm2Ps3 " + MANEJOREP);
    if (rt::upper(MANEJOREP) == "S" && W_REP < 1) return;
    if (W_REP >= 1) return;

    // The computing road.
    TBD.FCTCPT = number("Ldf:FctCpt") / 1000;
    // Both factors are set in thousandths, so 1500 means 1.5; a setting that is zero or negative
    // leaves the amounts unscaled.
    if (!(TBD.FCTCPT > 0)) TBD.FCTCPT = 1;
    TBD.FCTHORA = number("LDF:FctHora") / 1000;
    if (!(TBD.FCTHORA > 0)) TBD.FCTHORA = 1;
    FACT = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = TNM.HRS_DIA * FACT;
    TBD.RESTADIARET = setting_ldf29("Ldf:RestaDiaRet", 1);
    TBD.TIPOSDEDIAS = setting_ldf29("Ldf:TiposdeDias", 10);
    TBD.TIPCLD = setting_ldf29("Ldf:TipCld", 1);
    TBD.DESCHORASAPE = setting_ldf29("Ldf:DescHorasApe", 4);
    TBD.GRAB_CPT = setting_ldf29("Ldf:Grab_Cpt", 4);
    TBD.GRABAVALORDEDDOM = rt::upper(setting_ldf29("Ldf:GrabaValorDedDom", 1));
    TBD.TIPOCPTDEDDOM = rt::upper(setting_ldf29("Ldf:TipoCptDedDom", 1));
    if (TBD.TIPCLD.blank()) TBD.TIPCLD = NOM.CALENDARIO.str();
    if (TBD.TIPOSDEDIAS.blank()) {
        if (debugging())
            debug("No Liquida el concepto " + concept_code() + " Por Ldf:TiposdeDias No defindio");
        return;
    }
    // The stretch ends a day earlier, the 14th instead of the 15th, when both flags ask for it.
    // F_RET_ANT must change before PROCESO copies it.
    const bool day_off = up_ldf29(TBD.RESTADIARET.str()) == "S" && retirement_day_included();
    if (day_off) LQE.F_RET_ANT = LQE.F_RET_ANT - 1;
    PROCESO();
    if (ended) return;
    if (!value_days()) return;
    W_VALOR *= TBD.FCTCPT;
    if (day_off) LQE.F_RET_ANT = LQE.F_RET_ANT + 1;
    // The hours factor comes after the valuation, so it changes the hours and not the value: 2
    // days, a factor of 2 and an 8-hour day give 8 hours when FCTJOR is 1.
    DIAS = DIAS / TBD.FCTHORA;
    W_HORAS = DIAS * TNM.HRS_DIA * m.LDV.FCTJOR;
    if (debugging())
        debug(" LDF29 Dias$ " + rt::num_text(DIAS) + " W_HORAS " + rt::num_text(W_HORAS) +
              " W_VALOR " + rt::num_text(W_VALOR));
}

// A blank or unlisted PROPORCIONAL takes the last branch. On false LIQUIDA returns at once, so
// neither factor is applied and W_HORAS is not derived from DIAS.
bool Ldf29::value_days() {
    const ZelotModule& m = ZELOT::MOD;
    const std::string how = up_ldf29(TBD.PROPORCIONAL.str());
    if (how == "VL") {
        if (DIAS > 0) W_VALOR = W_BASEV / DIAS;
    } else if (how == "P") {
        // PROMEDIO must come first: it resets W_SAL_HR and leaves it at 0 when it cannot build an
        // average, which makes the value 0, and run then records no line.
        PROMEDIO();
        W_VALOR = W_SAL_HR * TNM.HRS_DIA * DIAS;
    } else if (how == "HS") {
        W_BASEH = 0;
        TBD.HRSDOMSEM = number("Ldf:HrsDomSem");
        if (!(TBD.HRSDOMSEM > 0)) return false;
        TBD.HRSHABSEM = number("Ldf:HrsHabSem");
        if (!(TBD.HRSHABSEM > 0)) return false;
        TBD.AGRUPPROP = setting_ldf29("Ldf:AgrupProp", 4);
        if (TBD.AGRUPPROP.blank()) return false;
        W_BASEH = settled(TBD.AGRUPPROP.str(), true);
        // Sunday hours are earned in proportion: 96 settled hours, at 8 Sunday hours for every 48
        // working hours, give 16. At 10,000 an hour that is 160,000, and DIAS becomes 16 / 8 = 2
        // so that LIQUIDA derives matching hours.
        WHRS = W_BASEH * TBD.HRSDOMSEM / TBD.HRSHABSEM;
        W_SAL_HR = ratio(m.LDV.SAL_PRO_LIQ, TNM.HORS_POR_MES, "horas por mes");
        W_VALOR = WHRS * W_SAL_HR;
        DIAS = ratio(WHRS, TNM.HRS_DIA, "horas por dia");
    } else if (how == "BL") {
        // The proportional hours go to the line's globals only: nothing is recorded.
        HORASPERIODO = TNM.HRS_DIA * TNM.DIAS_P;
        W_BASEH = 0;
        TBD.AGRUPPROP = setting_ldf29("Ldf:AgrupProp", 4);
        if (TBD.AGRUPPROP.blank()) return false;
        W_BASEH = settled(TBD.AGRUPPROP.str(), true);
        if (!(W_BASEH > 0)) {
            GLO.W_HRS_LIQ = 0;
        } else {
            // The counted hours leave the period before they are overwritten: 8 hours by 15 days
            // is 120, less 16 is 104; with 52 settled hours, 52 / 104 of 16 leaves 8.
            HORASPERIODO -= GLO.W_HRS_LIQ;
            GLO.W_HRS_LIQ = ratio(W_BASEH, HORASPERIODO, "horas del periodo") * GLO.W_HRS_LIQ;
            GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * W_SAL_HR;
        }
        trace_line("LDF29 valoracion BL del concepto " + concept_code() + " Empleado " +
                   EMP.EMPLEADO.clip() + ": no registra linea");
        return false;
    } else {
        // The inner quotient is the days in a month, 240 / 8 = 30, so 2 days of a 2,400,000 salary
        // are worth 160,000. If it comes out 0, the outer call yields 0 as well.
        W_VALOR =
            m.LDV.SAL_PRO_LIQ *
            ratio(DIAS, ratio(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia"), "dias del mes");
    }
    return true;
}

void Ldf29::VERIFICA_NVN() {
    W_BASEV = 0;
    W_VALOR = 0;
    W_VALORNVN = 0;
    W_HORASNVN = 0;
    TBD.AGRUPAVALOR =
        rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:AgrupaValor", 1), 4);
    if (TBD.AGRUPAVALOR.blank()) return;
    O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG);
    W_VALORNVN = O_BASENV(TBD.AGRUPAVALOR.clip(), EMP.EMPLEADO.str(), 0);
    W_HORASNVN = O_BASENV(TBD.AGRUPAVALOR.clip(), EMP.EMPLEADO.str(), 1);
    if (debugging())
        debug(" VERIFICA_NVN valor " + rt::num_text(W_VALORNVN) + " horas " +
              rt::num_text(W_HORASNVN));
    ZelotModule& m = ZELOT::MOD;
    // A reported value wins and is taken untouched, with its hours. Hours alone are priced, 12 at
    // 10,000 giving 120,000, and SAL_PRO_CPT is set to the salary used because run records it with
    // the line.
    if (W_VALORNVN > 0) {
        W_VALOR = W_VALORNVN;
        W_HORAS = W_HORASNVN;
        W_REP = 1;
    } else if (W_HORASNVN > 0) {
        W_SAL_HR = ratio(m.LDV.SAL_PRO_LIQ, TNM.HORS_POR_MES, "horas por mes");
        W_VALOR = W_SAL_HR * W_HORASNVN;
        W_HORAS = W_HORASNVN;
        m.LDV.SAL_PRO_CPT = m.LDV.SAL_PRO_LIQ;
        W_REP = 2;
    }
}

// Derives the hourly rate as the settled value of one grouping over the settled hours of another,
// for example 1,920,000 / 160 = 12,000. Each early return leaves the rate at 0.
void Ldf29::PROMEDIO() {
    W_SAL_HR = 0;
    W_BASEH = 0;
    W_SALH_ACT = 0;
    const ZelotModule& m = ZELOT::MOD;
    if (!(DIAS > 0) || !(m.LDV.SAL_PRO_LIQ > 0)) return;
    TBD.AGRUP_CPT_BA = setting_ldf29("Ldf:Agrup_Cpt_BA", 4);
    TBD.AGRUP_CPT_BH = setting_ldf29("Ldf:Agrup_Cpt_BH", 4);
    TBD.AJUSTA_BAS = setting_ldf29("Ldf:Ajusta_BAS", 1);
    if (TBD.AGRUP_CPT_BA.blank() || TBD.AGRUP_CPT_BH.blank()) return;
    W_BASEV = settled(TBD.AGRUP_CPT_BA.str(), false);
    W_BASEH = settled(TBD.AGRUP_CPT_BH.str(), true);
    W_SAL_HR = ratio(W_BASEV, W_BASEH, "horas de Ldf:Agrup_Cpt_BH");
    W_SALH_ACT = ratio(m.LDV.SAL_PRO_LIQ, TNM.HORS_POR_MES, "horas por mes");
    if (TBD.AJUSTA_BAS.str() == "S" && W_SALH_ACT >= W_SAL_HR) W_SAL_HR = GLO.W_SALH_ACT;
    if (debugging())
        debug(" PROMEDIO W_SAL_HR$ " + rt::num_text(W_SAL_HR) + " W_SALH_ACT " +
              rt::num_text(W_SALH_ACT));
}

void Ldf29::PROCESO() {
    DIAS = 0;
    ZelotModule& m = ZELOT::MOD;
    m.LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES;
    m.LDV.SAL_PRO_CPT = m.LDV.SAL_PRO_LIQ;
    // DIAS is still 0 and ended still false here, so LIQUIDA goes on to value zero days and run
    // records no line.
    if (!(LQE.F_ULP > rt::Date{})) {
        trace_line("Indique ultimo pago de nomina LDF29");
        return;
    }
    QDIASS.free();
    FCHINI = LQE.F_ULP + 1;
    FCHFNL = LQE.F_RET_ANT;
    const std::string by = up_ldf29(TBD.CALDIAS.str());
    if (by == "C") {
        if (m.TIPCPR.clip() == "A") {
            FCHINI = m.FCH_INI_TUR;
            FCHFNL = LQE.F_RETIRO;
        }
    } else if (by == "P") {
        BUS_PRD();
    }
    // Days before the employee's start are not counted: the seniority date bounds the stretch, or
    // the settlement's entry date when IND_CONVENIO is 1.
    if (rt::to_number(GLO.IND_CONVENIO.str()) != 1) {
        if (FCHINI < EMP.F_ANTIGUEDAD) FCHINI = EMP.F_ANTIGUEDAD;
    } else if (FCHINI < LQE.F_INGRESO) {
        FCHINI = LQE.F_INGRESO;
    }
    if (debugging())
        debug(" PROCESO LQE:F_Ret_Ant " + rt::format_date(LQE.F_RET_ANT, "@D6.") + " LQE:F_Ulp " +
              rt::format_date(LQE.F_ULP, "@D6.") + " FchIni$ " + rt::format_date(FCHINI, "@D6.") +
              " FchFnl$ " + rt::format_date(FCHFNL, "@D6.") + " GLO:TipCpr " + m.TIPCPR.clip());
    TBD.REVFEST = setting_ldf29("Ldf:RevFest", 4);
    TBD.LIQINDIV = setting_ldf29("Ldf:LiqIndiv", 4);
    TBD.FACTORDOMTRAB = number("Ldf:FactorDomTrab") / 100;
    TBD.TUMDOMAPE = setting_ldf29("Ldf:TumDomAPE", 4);
    TBD.CONTROLSEMLAB = setting_ldf29("Ldf:ControlSemLab", 5);
    DIAST = 0;
    HRSNOLIQ = 0;
    GLO.W_CCOSTO = LQE.CCOSTO.str();
    const std::string road = up_ldf29(TBD.CONTROLSEMLAB.str());
    // The order matters: BUSCAR_DOMINGOS fills the queue that CONTROL_LABOR walks. This road and F
    // end the call; the counting road leaves ended false so that LIQUIDA values the days.
    if (road == "S") {
        BUSCAR_DOMINGOS();
        CONTROL_LABOR();
    } else if (road == "F") {
        BUSCAR_FESTIVOS();
    } else {
        CONTROL_NORMAL();
        if (HRSNOLIQ > 0) GRABARCPT();
        return;
    }
    // The roads record their own lines; the header's cost centre comes back in run().
    ended = true;
}

void Ldf29::BUS_PRD() {
    PRDRET = 0;
    TBD.TIPO_PRD = setting_ldf29("Ldf:tipo_prd", 1);
    if (TBD.TIPO_PRD.blank()) TBD.TIPO_PRD = "N";
    F_RETIRO = LQE.F_RET_ANT;
    if (retirement_day_included()) F_RETIRO = F_RETIRO - 1;
    const long year = rt::year_of(F_RETIRO), month = rt::month_of(F_RETIRO);
    const std::string how = up_ldf29(TBD.TIPO_PRD.str());
    ANO.clear();
    MES.clear();
    // Year and month go into the filter as text, so their form affects the comparison: March is 3
    // under A but 03 under N. An unknown code leaves both empty.
    if (how == "A") {
        ANO = std::to_string(year);
        MES = std::to_string(month);
    } else if (how == "N") {
        ANO = rt::format_number(static_cast<double>(year), "@N04");
        MES = rt::format_number(static_cast<double>(month), "@N02");
    } else if (how == "E") {
        ANO = rt::format_number(static_cast<double>(year), "@N_4");
        MES = rt::format_number(static_cast<double>(month), "@N_2");
    }
    FILTRADO = " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) +
               " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) + " AND " +
               " CPR.ANO >= " + FNSQLFMT(ANO) + " AND " + " CPR.MES >= " + FNSQLFMT(MES) +
               " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    rt::OpenedHere cpr(CPR);
    // A refused statement, like a search without a match, leaves FCHFNL at the date PROCESO gave
    // it.
    if (!ERROR_SQL(CPR.send_sql(FILTRADO))) return;
    while (CPR.next()) {
        // The loop stops on the matching row because CPR's buffer must still hold it when F_FIN is
        // copied below.
        if (CPR.F_INI <= F_RETIRO && F_RETIRO <= CPR.F_FIN) {
            PRDRET = 1;
            break;
        }
    }
    if (PRDRET == 1) FCHFNL = CPR.F_FIN;
    if (debugging())
        debug(" BUS_PRD periodo " + CPR.ANO.clip() + CPR.MES.clip() + CPR.PERIODO.clip() +
              " encontrado " + rt::num_text(PRDRET));
}

}  // namespace sundays

// A fresh object for each call starts settings, queues and flags from their defaults; only the
// shared globals carry over.
void LDF29() {
    sundays::Ldf29 policy;
    policy.run();
}
