// The association's percentage of a base: a grouping's value, or the base the mode
// "Pm1Ps1" chooses (hours at the hourly salary, the period's basic salary, averages, a
// grouping with the month's earlier periods, a fixed base, days of salary or of the
// agreement's minimum wage).
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

// Adds P percent of a chosen base to GLO.W_VLR_LIQ. A base grouping in Agrup_Cpt_BA takes
// precedence and returns early; otherwise the mode selects the helper that fills w_Base_H,
// w_VlrAgr, w_SalhAct or wBscPrd. Most modes accumulate on the value already there, so a carried
// amount survives; "SML" assigns and discards it.
void Lq012::PORCENTAJE() {
    const double P = ASE.PORCENT;
    policy::read_param(TBC_.AGRUPVLR, "AgrupVlr");
    policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
    policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    if (debugging())
        debug(" Inicia Porcentaje AgrupVlr " + TBC_.AGRUPVLR.str() + " Pm1Ps1 " +
              TBC_.PM1PS1.str() + " Agrup_Cpt_BA " + TBC_.AGRUP_CPT_BA.str() + " Agrup_Cpt_AC " +
              TBC_.AGRUP_CPT_AC.str() + " LOC:W_SALH_ACT " + num(W_SALH_ACT));
    if (!TBC_.AGRUP_CPT_BA.blank()) {
        // A grouping base: the modes are not used.
        w_Base_V = O_BASELQ(TBC_.AGRUP_CPT_BA.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        policy::read_param(TBC_.TURNO, "Turno");
        // The second grouping joins the base only when the employee's shift equals the Turno
        // parameter; a blank Turno leaves it out.
        if (!TBC_.AGRUP_CPT_AC.blank() && !TBC_.TURNO.blank() &&
            rt::equal_text(EMP.TURNO, TBC_.TURNO)) {
            w_Base_V += O_BASELQ(TBC_.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        }
        VERAJUSTESNVN();
        w_Base_V += w_Vlrnvn;
        // With groupings of 1000 and 200, adjustments of 50 and P = 4, the base is 1250 and 50 is
        // added.
        GLO.W_VLR_LIQ += w_Base_V * P / 100;
        if (debugging())
            debug(" Porcentaje base agrupacion " + num(w_Base_V) + " Valor total " +
                  num(GLO.W_VLR_LIQ));
        return;
    }
    policy::read_param(TBC_.AGRUPVLR, "AgrupVlr");
    policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
    const std::string mode = up(TBC_.PM1PS1);
    if (mode == "VH") {
        BASE_HORAS();
        GLO.W_VLR_LIQ += W_SALH_ACT * w_Base_H * P / 100;
    } else if (mode == "B") {
        HALLARBSCPRD();
        GLO.W_VLR_LIQ += wBscPrd * P / 100;
    } else if (mode == "F") {
        // The parameter carries two implied decimals: 150000 becomes a base of 1500.
        TBC_.VLRFIJO = policy::number("VlrFijo") / 100;
        GLO.W_VLR_LIQ += TBC_.VLRFIJO * P / 100;
    } else if (mode == "P") {
        // The hourly salary is the starting value because PROMEDIO leaves w_SalhAct alone when it
        // finds no average. This mode takes the percentage of one day at that rate, mode "A" of a
        // single hour.
        w_SalhAct = W_SALH_ACT;
        PROMEDIO();
        GLO.W_VLR_LIQ += w_SalhAct * TNM.HRS_DIA * P / 100;
    } else if (mode == "A") {
        w_SalhAct = W_SALH_ACT;
        PROMEDIO();
        GLO.W_VLR_LIQ += w_SalhAct * P / 100;
    } else if (mode == "V") {
        w_SalhAct = W_SALH_ACT;
        BASEV();
        GLO.W_VLR_LIQ += w_VlrAgr * P / 100;
    } else if (mode == "M") {
        SUMA_MES();
        GLO.W_VLR_LIQ += w_VlrAgr * P / 100;
    } else if (mode == "H") {
        // SALARIOINTEGRAL works on w_SalhAct, so the month salary has to be placed there before
        // the call and read back after it.
        w_SalhAct = W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        SALARIOINTEGRAL();
        GLO.W_VLR_LIQ += w_SalhAct * P / 100;
    } else if (mode == "BP") {
        // Uses the full days of the period; unlike mode "B", lost days are not taken off.
        w_SalhAct = W_SALH_ACT * TNM.DIAS_P * TNM.HRS_DIA * GLO.HSLFCT;
        GLO.W_VLR_LIQ += w_SalhAct * P / 100;
    } else if (mode == "MA") {
        percentage_capped_by_uvt();
    } else if (mode == "BF") {
        percentage_flexible_salary();
    } else if (mode == "SF") {
        percentage_flexible_share();
    } else if (mode == "AF") {
        w_Base_V = O_BASELQ(TBC_.AGRUPVLR.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        w_SalhAct = w_Base_V;
        SALARIOINTEGRAL();
        w_Base_V = w_SalhAct;
        GLO.W_VLR_LIQ += w_Base_V * P / 100;
    } else if (mode == "SA") {
        HALLARBSCPRD();
        BASEV();
        GLO.W_VLR_LIQ += (w_VlrAgr + wBscPrd) * P / 100;
    } else if (mode == "TT") {
        percentage_by_table();
    } else if (mode == "SMA") {
        // P is a number of days of salary, not a percentage.
        GLO.W_VLR_LIQ += W_SALH_ACT * TNM.HRS_DIA * P;
        // The posted base is the month salary although the value is P days of it. Hours and base
        // quantity both receive the day count: at 10 an hour and 8 hours a day, P = 5 gives a
        // value of 400 with 5 as hours.
        GLO.MLQBASE = W_SALH_ACT * TNM.HORS_POR_MES;
        GLO.W_HRS_LIQ = P;
        GLO.MLQPRO_BASE = P;
    } else if (mode == "SML") {
        // Days of the agreement's minimum wage, in place of the value.
        GLO.W_VLR_LIQ = VSY.SAL_MIN_CONV * P;
        GLO.W_HRS_LIQ = P;
        GLO.MLQBASE = VSY.SAL_MIN_CONV;
        GLO.MLQPRO_BASE = P;
    } else {
        // A blank or unlisted mode ends here, with the percentage of one day's salary: 10 an hour,
        // 8 hours and P = 50 add 40.
        GLO.W_VLR_LIQ += W_SALH_ACT * TNM.HRS_DIA * P / 100;
    }
    if (debugging())
        debug(" Porcentaje modo " + mode + " Salario Promedio " + num(w_SalhAct) +
              " BASICO PERIODO " + num(wBscPrd) + " Valor total " + num(GLO.W_VLR_LIQ));
}

void Lq012::VERAJUSTESNVN() {
    // Cleared first so that a blank parameter adds nothing to the base.
    w_Vlrnvn = 0;
    policy::read_param(TBC_.AGRNVNAJ, "AgrNvnAj");
    if (!TBC_.AGRNVNAJ.blank()) w_Vlrnvn = O_BASENV(TBC_.AGRNVNAJ.str(), EMP.EMPLEADO.str(), 0);
}

void Lq012::BASE_HORAS() {
    w_Base_H = 0;
    policy::read_param(TBC_.AGRUPHRS, "AgrupHrs");
    policy::read_param(TBC_.TIPBASE, "TipBase");
    // "M" wins over a grouping. With neither, the hours stay 0 and mode "VH" adds nothing. MVTLIQ
    // also adds w_Base_H to the posted hours when GrbHoras is "S", so a change here reaches the
    // posted line too.
    if (up(TBC_.TIPBASE) == "M") {
        w_Base_H = TNM.HORS_POR_MES;
    } else if (!TBC_.AGRUPHRS.blank()) {
        w_Base_H = O_BASELQ(TBC_.AGRUPHRS.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    }
}

void Lq012::PROMEDIO() {
    // The average hourly salary of a grouping; the hourly salary stays without one.
    policy::read_param(TBC_.AGRUPHRS, "AgrupHrs");
    if (TBC_.AGRUPHRS.blank()) return;
    policy::read_param(TBC_.AGRUPVLR, "AgrupVlr");
    if (TBC_.AGRUPVLR.blank()) return;
    w_Base_H = O_BASELQ(TBC_.AGRUPHRS.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    // Also keeps the division below from a zero divisor.
    if (w_Base_H <= 0) return;
    w_VlrAgr = O_BASELQ(TBC_.AGRUPVLR.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (w_VlrAgr <= 0) return;
    // A grouping of 1200000 over 240 hours gives 5000 an hour.
    w_SalhAct = w_VlrAgr / w_Base_H;
}

void Lq012::BASEV() {
    // A blank grouping leaves w_VlrAgr as it was, without clearing it.
    if (TBC_.AGRUPVLR.blank()) return;
    w_VlrAgr = O_BASELQ(TBC_.AGRUPVLR.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    // PERIODOANTERIOR reads the grouping from AGRUPACION, so it must be set before the call.
    AGRUPACION = TBC_.AGRUPVLR.str();
    PERIODOANTERIOR();
    w_VlrAgr += ValorAgrupacion;
}

void Lq012::PERIODOANTERIOR() {
    ValorAgrupacion = 0;
    // Only a period after the month's first.
    if (GLO.F_I >= GLO.F_INICIAL) return;
    policy::read_param(TBC_.BSCPRDANTES, "BscPrdAntes");
    const std::string rule = up(TBC_.BSCPRDANTES);
    // Without "S" or "H" the base stays with the current period; "H" differs only in the last
    // argument passed to O_SALPRO.
    if (rule != "S" && rule != "H") return;
    ValorAgrupacion = O_SALPRO(AGRUPACION.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_FINAL, rule == "H" ? 1 : 0);
}

void Lq012::SUMA_MES() {
    w_VlrAgr = 0;
    w_VlrACU = 0;
    O_PRDACT();
    policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    if (TBC_.AGRUP_CPT_AC.blank()) return;
    w_VlrAgr = O_BASELQ(TBC_.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    rt::Date to{};
    // In a later period the month's earlier payments are summed up to this period's start. In the
    // first period the method stops at the current value unless ForzaFinMes is "S", which extends
    // the sum to GLO.F_F.
    if (GLO.F_I < GLO.F_INICIAL) {
        to = GLO.F_INICIAL;
    } else {
        policy::read_param(TBC_.FORZAFINMES, "ForzaFinMes");
        if (up(TBC_.FORZAFINMES) != "S") return;
        to = GLO.F_F;
    }
    w_VlrACU = O_SALPRO(TBC_.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                        EMP.CLASE_NOM.str(), GLO.F_I, to, 0);
    w_VlrAgr += w_VlrACU;
}

double Lq012::vacation_days(rt::Date from, rt::Date to, std::string_view day_type) {
    return policy::vacation_days(EMP.EMPLEADO.str(), from, to, day_type);
}

void Lq012::HALLARBSCPRD() {
    wBscPrd = 0;
    Fact = O_FACTOR(EMP.JORNADA.str());
    FINICIAL = GLO.F_INICIAL;
    CONDICIONADOR();
    policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
    if (!(GLO.W_F_CAMBIO.day_number() > 0)) {
        // These counters are shared with the month review, and the branches below do not set all
        // of them, so old counts would otherwise enter RstDia.
        wDiaAus = wDiaInc = wDiaVac = 0;
        wDiaing = 0;
        FFINAL = GLO.F_FINAL;
        // "T" has BUSCARAUSVACINC fill the counters for FINICIAL to FFINAL, which must be set by
        // now. Other values count absences alone, and "V" adds vacation days.
        if (up(TBC_.PM1PS2) == "T") {
            BUSCARAUSVACINC();
        } else {
            // O_RSTAUS gives hours, so they are turned into days here: 16 hours at 8 a day are 2
            // days.
            wDiaAus = policy::quotient(
                O_RSTAUS(EMP.EMPLEADO.str(), FINICIAL, FFINAL, VSY.CLASE_DIA.str(), "N", ""),
                TNM.HRS_DIA, "LQ012 HALLARBSCPRD");
            if (up(TBC_.PM1PS2) == "V")
                wDiaVac = vacation_days(FINICIAL, FFINAL, VSY.CLASE_DIA.str());
        }
        RstDia = wDiaAus + wDiaInc + wDiaVac + wDiaing;
        // With 15 days, 2 lost, 8 hours a day, 10 an hour and a factor of 1, the basic salary is
        // 13 * 8 * 10 = 1040.
        wBscPrd = (TNM.DIAS_P - RstDia) * TNM.HRS_DIA * W_SALH_ACT * Fact;
    } else {
        // Days before the change at the earlier hourly salary, from it at the new one.
        const rt::Date change = GLO.W_F_CAMBIO;
        // Absences stay in hours in this branch, because they are subtracted after the days have
        // been multiplied by the hours per day.
        const double absent_before =
            O_RSTAUS(EMP.EMPLEADO.str(), FINICIAL, change - 1, VSY.CLASE_DIA.str(), "N", "");
        const double absent_after =
            O_RSTAUS(EMP.EMPLEADO.str(), change, GLO.F_FINAL, VSY.CLASE_DIA.str(), "N", "");
        const double vacation_before = vacation_days(FINICIAL, change - 1, " ");
        const double vacation_after = vacation_days(change, GLO.F_FINAL, " ");
        // The change date belongs to the second stretch, hence the + 1 there. For a period from 1
        // to 15 with a change on 6, the stretches are 5 and 10 days; 4 absent hours in the first
        // leave 5 * 8 - 4 = 36. Days come from the dates here, not from TNM.DIAS_P.
        const double hours_before =
            (static_cast<double>(change - FINICIAL) - vacation_before) * TNM.HRS_DIA -
            absent_before;
        const double hours_after =
            (static_cast<double>(GLO.F_FINAL - change) + 1 - vacation_after) * TNM.HRS_DIA -
            absent_after;
        wBscPrd = hours_before * Fact * GLO.W_SALH_ANT + hours_after * Fact * W_SALH_ACT;
    }
    if (debugging())
        debug("final HallarBscPrd wBscPrd$ " + num(wBscPrd) + " RstDia$ " + num(RstDia));
}

}  // namespace association
