// The contribution base of a month rebuilt from what the payroll knows of it when the
// self-assessment history has none: the salary of the days worked and the month's other
// components, divided into a daily base kept once per month, an incapacity on a period's
// 31st, and the daily cap in minimum wages.
#include <string>

#include "common/absences.h"
#include "common/periods.h"
#include "common/variables.h"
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

std::string num_lq67s_month_ibc(double v) {
    return rt::num_text(v);
}

// Decides whether CREA_IBC lowers the month's sum by the percentage in TBC.VLR_1: it does when the
// employee's labour relation is the one the system variables hold for the integral salary.
bool integral_salary() {
    return rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str());
}

// The month key: four digits of year, two of month.
std::string month_key(double year, double month) {
    // Year 2024 and month 3 give "202403". The zero before a one-digit month makes text order the
    // same as date order, which the sorted insertion in CREA_QIBC relies on.
    const long long y = rt::to_whole(year);
    const long long m = rt::to_whole(month);
    return std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m);
}

}  // namespace

// Looks LOC.PERIODO up in QIBC and, when the month is missing, stores the VVac of the caller as
// its daily base. The result comes back in LOC.IBC and BaseMes. The same method therefore serves
// as a pure lookup when VVac is zero and as a store when it is positive.
void Lq67s::CREA_QIBC() {
    if (debugging())
        debug(" CREA_QIBC LOC:PERIODO " + LOC.PERIODO.clip() + " VVac$ " +
              num_lq67s_month_ibc(VVac));
    // Cleared first because the return for a missing month sets no result; CREA_IBC reads a zero
    // here as "not kept yet".
    LOC.IBC = 0;
    const std::string key = LOC.PERIODO.str();
    const bool found = QIBC.get_first([&](const QibcEntry& e) { return e.PERIODO.str() == key; });
    if (!found) {
        QIBC.buffer = QibcEntry{};
        QIBC.buffer.PERIODO = key;
        // Nothing to store: the queue stays as it was, and BaseMes keeps the value the caller gave
        // it.
        if (VVac <= 0) {
            if (debugging()) debug(" NO ENCONTRADO IBC PERIODO " + QIBC.buffer.PERIODO.clip());
            return;
        }
        QIBC.buffer.IBC = VVac;
        // The cap mark and its amount go together: unless LOC.TOPEMAXIBC is exactly 1, both are
        // stored as zero.
        QIBC.buffer.TOPEMAX = LOC.TOPEMAXIBC == 1 ? LOC.TOPEMAXIBC : 0;
        QIBC.buffer.IBCSTOPE = LOC.TOPEMAXIBC == 1 ? LOC.IBCSTOPE : 0;
        QIBC.add_sorted([](const QibcEntry& a, const QibcEntry& b) {
            return a.PERIODO.str() < b.PERIODO.str();
        });
        if (debugging())
            debug(" ADD IBC ENCONTRADO " + num_lq67s_month_ibc(QIBC.buffer.IBC) + " PERIODO " +
                  QIBC.buffer.PERIODO.clip() + " QIBC:TOPEMAX " +
                  num_lq67s_month_ibc(QIBC.buffer.TOPEMAX) + " QIBC:IBCSTOPE " +
                  num_lq67s_month_ibc(QIBC.buffer.IBCSTOPE) + " LOC:TOPEMAXIBC " +
                  num_lq67s_month_ibc(LOC.TOPEMAXIBC));
    }
    // A month already kept wins over the caller's VVac. With 50,000 in the queue and 60,000 in
    // VVac, LOC.IBC is 50,000 and BaseMes 1,500,000.
    LOC.IBC = QIBC.buffer.IBC;
    BaseMes = QIBC.buffer.IBC * 30;
    if (debugging())
        debug(" CREA_QIBC IBC ENCONTRADO " + num_lq67s_month_ibc(LOC.IBC) + " PERIODO " +
              LOC.PERIODO.clip() + " VVac$ " + num_lq67s_month_ibc(VVac) + " QIBC:IBC " +
              num_lq67s_month_ibc(QIBC.buffer.IBC));
}

// Needs year and month set by the caller. It asks QIBC for the month first; on a miss it adds up
// salary, absences, incapacity, vacation and groupings, and leaves the month's sum in BaseMes and
// a thirtieth of it in VVac.
void Lq67s::CREA_IBC() {
    VVacLiq = 0;
    if (debugging())
        debug(" Inicia CREA_IBC Agrup_cpt_VTS " + TBC.AGRUP_CPT_VTS.clip() + " Agrup_Cpt_BNS " +
              TBC.AGRUP_CPT_BNS.clip() + " year$ " + num_lq67s_month_ibc(year) + " month$ " +
              num_lq67s_month_ibc(month) + " Agrup_cpt_Inc " + TBC.AGRUP_CPT_INC.clip() +
              " Agrup_cpt_SLN " + TBC.AGRUP_CPT_SLN.clip());
    // Without these two groupings VVac stays as the caller left it; in CALCULAIBC that is one day
    // at the basic salary.
    if (TBC.AGRUP_CPT_VTS.blank() || TBC.AGRUP_CPT_BNS.blank()) return;
    // Must be zero before CREA_QIBC below, or that call would store the caller's value as the
    // month's base instead of just looking for one.
    VVac = 0;
    BaseMes = 0;
    Vlr_Inc = 0;
    Dia_Inc = 0;
    Vlr_Sln = 0;
    Dia_Sln = 0;
    LOC.PERIODO = month_key(year, month);
    LOC.TOPEMAXIBC = 0;
    LOC.IBCSTOPE = 0;
    CREA_QIBC();
    // A kept month ends the work here: BaseMes already comes from CREA_QIBC, and the component
    // fields stay at the zeros set above.
    if (LOC.IBC > 0) {
        VVac = LOC.IBC;
        return;
    }
    // A grouping's value (kind 0) or hours (kind 1) of the month.
    const auto base_of = [&](const auto& grouping, std::int32_t kind) {
        // BUSCAR_BASE takes its input from these LOC fields, and the results are read from
        // w_Base_VlrTotG and w_Base_HrsTotG. Each value has to be copied out before the next
        // grouping is asked for.
        LOC.AGRUPACION = grouping.str();
        LOC.TIPOBASE = kind;
        BUSCAR_BASE();
    };
    base_of(TBC.AGRUP_CPT_VTS, 0);
    w_Base_VST = w_Base_VlrTotG;
    base_of(TBC.AGRUP_CPT_BNS, 0);
    Vlr_NS = w_Base_VlrTotG;
    LOC.DIA31INE = 0;
    // Divisor that turns a grouping's hours into days: with 8 hours and a factor of 1, 40 hours
    // are 5 days.
    const double day_hours = TNM.HRS_DIA * Fact;
    if (!TBC.AGRUP_CPT_INC.blank()) {
        base_of(TBC.AGRUP_CPT_INC, 0);
        Vlr_Inc = w_Base_VlrTotG;
        base_of(TBC.AGRUP_CPT_INC, 1);
        Dia_Inc =
            rt::round_to(ratio(w_Base_HrsTotG, day_hours, "horas del dia por factor"), 0.0001);
        // Has to run while Dia_Inc still includes the days after the period, because it compares
        // them with LOC.DIAS_INC_SIG; the subtraction comes just below.
        REV31INE();
    }
    if (debugging())
        debug("      Calculo Ibc Para Vac Incapacidad Agrup_cpt_Inc " + TBC.AGRUP_CPT_INC.clip() +
              " Vlr_Inc$ " + num_lq67s_month_ibc(Vlr_Inc) + " Dia_Inc$ " +
              num_lq67s_month_ibc(Dia_Inc) + " LOC:DIAS_INC_SIG " +
              num_lq67s_month_ibc(LOC.DIAS_INC_SIG));
    // The incapacity days after the period up to a later vacation are not this month's.
    if (LOC.DIAS_INC_SIG > 0) {
        // The original count is kept as the divisor for the value of one day. Of 10 days worth
        // 1,000,000 with 4 after the period, 6 days and 600,000 remain.
        Dia_IncOrg = Dia_Inc;
        Dia_Inc -= LOC.DIAS_INC_SIG;
        if (Dia_Inc <= 0) {
            Dia_Inc = 0;
            Vlr_Inc = 0;
        } else {
            Vlr_Inc =
                rt::round_to(ratio(w_Base_VlrTotG, Dia_IncOrg, "dias de incapacidad") * Dia_Inc, 1);
        }
    }
    // The month counts at most 30 days. With none taken off above, 36 days worth 3,600,000 become
    // 30 days worth 3,000,000; the value is scaled before the count is overwritten.
    if (Dia_Inc > 30) {
        Vlr_Inc = rt::round_to(w_Base_VlrTotG / Dia_Inc * 30, 1);
        Dia_Inc = 30;
    }
    if (!TBC.AGRUP_CPT_SLN.blank()) {
        base_of(TBC.AGRUP_CPT_SLN, 0);
        Vlr_Sln = w_Base_VlrTotG;
        base_of(TBC.AGRUP_CPT_SLN, 1);
        Dia_Sln = ratio(w_Base_HrsTotG, day_hours, "horas del dia por factor");
    }
    Vlr_AUSE = LOC.VLR_AUSET;
    Dia_AUSE = LOC.DIA_AUSET;
    Dia_VACTMES = LOC.DIAS_VACANT + LOC.DIAS_VACMES;
    const bool integral = integral_salary();
    // The factor already applied to the vacation is taken off again.
    if (integral && APLICAFACTOR == 1)
        LOC.VLR_VACANT = ratio(LOC.VLR_VACANT, 1 - TBC.VLR_1 / 100, "factor integral");
    Vlr_VACTMES = LOC.VLR_VACANT + LOC.VLR_VACMES;
    Vlr_VAC = Vlr_VACTMES;
    Dia_VAC = Dia_VACTMES;
    if (Dia_AUSE <= 0) Dia_AUSE = 0;
    if (Dia_VAC <= 0) Dia_VAC = 0;
    if (Dia_Inc <= 0) Dia_Inc = 0;
    // The days worked of a 30-day month; the 31st's incapacity gives one back.
    DIASLAB = 30 - W_DIASA - Dia_AUSE - LOC.DIAS_VACANT - LOC.DIAS_VACMES - Dia_Inc - Dia_Sln +
              LOC.DIA31INE;
    // Kept with its sign before the floor at zero. With 20 days of absence and 12 of vacation it
    // is -2 while DIASLAB is 0, so VVacSal lowers VVacLiq but VVac is not lowered.
    DIASLABLiq = DIASLAB;
    if (DIASLAB <= 0) DIASLAB = 0;
    if (debugging())
        debug(" --DIASLAB$ " + num_lq67s_month_ibc(DIASLAB) + " Dia_AUSE$ " +
              num_lq67s_month_ibc(Dia_AUSE) + " Dia_VAC$ " + num_lq67s_month_ibc(Dia_VAC) +
              " Dia_Inc$ " + num_lq67s_month_ibc(Dia_Inc) + " LOC:DIA31INE " +
              num_lq67s_month_ibc(LOC.DIA31INE));
    // For example, 18 days of 8 hours at 10,000 an hour with a factor of 1 give 1,440,000.
    VVac = DIASLAB * TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
    VVacSal = DIASLABLiq * TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
    const double saved_salary_base = W_BasSalAnt;
    // LOC.SAL_ANT replaces the earlier salary for this sum alone; the saved value is put back
    // further down, so the member leaves the method unchanged.
    if (integral && W_BasSalAnt != LOC.SAL_ANT && LOC.SAL_ANT > 0) W_BasSalAnt = LOC.SAL_ANT;
    VVac += Vlr_AUSE + w_Base_VST + Vlr_Inc + W_BasSalAnt + Vlr_VAC + Vlr_Sln;
    // Unlike VVac, this total leaves out W_BasSalAnt and LOC.VLR_VACANT, and takes LOC.VLR_VACMES
    // when it is positive.
    VVacLiq = VVacSal + Vlr_AUSE + w_Base_VST + Vlr_Inc + Vlr_Sln;
    if (LOC.VLR_VACMES > 0) VVacLiq += LOC.VLR_VACMES;
    if (debugging())
        debug(" VVac$    " + num_lq67s_month_ibc(VVac) + " Vlr_AUSE$ " +
              num_lq67s_month_ibc(Vlr_AUSE) + " w_Base_VST$ " + num_lq67s_month_ibc(w_Base_VST) +
              " Vlr_Inc$ " + num_lq67s_month_ibc(Vlr_Inc) + " W_BasSalAnt$ " +
              num_lq67s_month_ibc(W_BasSalAnt) + " Vlr_VAC$ " + num_lq67s_month_ibc(Vlr_VAC) +
              " Vlr_Sln$ " + num_lq67s_month_ibc(Vlr_Sln));
    LOC.TOPEMAXIBC = 0;
    LOC.IBCSTOPE = 0;
    if (integral) {
        // Reduces the whole sum at once, which is why a vacation that already had the factor was
        // raised before. At 30 percent, 700,000 was raised to 1,000,000 and comes back here to
        // 700,000.
        VVac *= 1 - TBC.VLR_1 / 100;
        VVacLiq *= 1 - TBC.VLR_1 / 100;
        if (debugging())
            debug(" Por Salario IntegralNuevo VVac$ " + num_lq67s_month_ibc(VVac) + " VVacLiq$ " +
                  num_lq67s_month_ibc(VVacLiq));
    }
    W_BasSalAnt = saved_salary_base;
    // The base outside the integral reduction.
    if (Vlr_NS > 0) {
        // Added after the reduction so that it counts in full: 10,000,000 at 30 percent plus
        // 500,000 gives 7,500,000.
        VVac += Vlr_NS;
        VVacLiq += Vlr_NS;
    }
    // The month's sum is kept before the division: 7,500,000 gives a VVac of 250,000, the daily
    // form that CREA_QIBC stores.
    BaseMes = VVac;
    VVac = VVac / 30;
    if (debugging())
        debug(" *****Nuevo Ibc Para Vacaciones por dia VVac$ " + num_lq67s_month_ibc(VVac) +
              " BaseMes$ " + num_lq67s_month_ibc(BaseMes) + " LOC:IBCSTOPE " +
              num_lq67s_month_ibc(LOC.IBCSTOPE) + " LOC:TOPEMAXIBC " +
              num_lq67s_month_ibc(LOC.TOPEMAXIBC));
    LOC.PERIODO = month_key(year, month);
    // The first call found no entry, so this one stores the new daily base. If VVac is not
    // positive nothing is kept and LOC.IBC ends at zero.
    CREA_QIBC();
    LOC.VALOR_VST = w_Base_VST;
    LOC.LEY1393 = Vlr_NS;
    LOC.IBCPROY = BaseMes;
}

// Finds whether the employee has incapacity on the 31st of the period's month and leaves it in
// LOC.DIA31INE, which CREA_IBC adds to the days worked. With 10 incapacity days left and 1 here,
// 30 - 10 + 1 gives 21.
void Lq67s::REV31INE() {
    if (debugging())
        debug(" REV31INE Rev31INE " + TBC.REV31INE.clip() + " Dia_Inc$ " +
              num_lq67s_month_ibc(Dia_Inc) + " LOC:DIAS_INC_SIG " +
              num_lq67s_month_ibc(LOC.DIAS_INC_SIG));
    // Applies when the incapacity runs past the period but part of it lies before: 2 following
    // days out of 12 qualify, 12 out of 12 do not.
    if (TBC.REV31INE.clip() != "S" || !(LOC.DIAS_INC_SIG > 0 && LOC.DIAS_INC_SIG < Dia_Inc)) return;
    DayF = O_LASTDAY(GLO.F_INICIAL);
    if (debugging()) debug(" DayF$ " + num_lq67s_month_ibc(DayF));
    if (DayF != 31) return;
    const rt::Date day31 =
        rt::make_date(rt::month_of(GLO.F_INICIAL), 31, rt::year_of(GLO.F_INICIAL));
    LOC.FECHA = day31.day_number();
    // The same date as start and end limits the question to that single day.
    wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), day31, day31, "");
    LOC.DIA31INE = wDiaInc;
    if (debugging())
        debug("      wDiaInc$ " + num_lq67s_month_ibc(wDiaInc) + " LOC:FECHA " +
              rt::format_date(day31, "D6.") + " LOC:DIA31INE " + num_lq67s_month_ibc(LOC.DIA31INE));
}

// Lowers the daily base in VVac to the cap and does not raise it. CALCULAIBC calls it after
// CREA_IBC, so the entry in QIBC and BaseMes keep the uncapped amounts.
void Lq67s::TOPE_IBC() {
    if (debugging())
        debug(" TOPE_IBC VVac$ " + num_lq67s_month_ibc(VVac) + " n_var_sys " +
              num_lq67s_month_ibc(TBC.N_VAR_SYS) + " VSY:SAL_MIN_LEGA " +
              num_lq67s_month_ibc(VSY.SAL_MIN_LEGA) + " LOC:IBC " + num_lq67s_month_ibc(LOC.IBC));
    if (VVac <= 0 || TBC.N_VAR_SYS == 0) return;
    N_salarios_Min = LEERVRBSYS(TBC.N_VAR_SYS);
    // With no positive number in the system variable the cap is 25 minimum wages. At a wage of
    // 1,200,000 that is 30,000,000 a month and 1,000,000 a day.
    if (N_salarios_Min <= 0) N_salarios_Min = 25;
    wTopMaxMes = N_salarios_Min * VSY.SAL_MIN_LEGA;
    if (wTopMaxMes <= 0) wTopMaxMes = 0;
    wTopMaxDia = wTopMaxMes / 30;
    if (VVac > wTopMaxDia) VVac = wTopMaxDia;
    if (debugging())
        debug(" Nuevo valor IBC diario VVac$ " + num_lq67s_month_ibc(VVac) + " wTopMaxDia$ " +
              num_lq67s_month_ibc(wTopMaxDia));
}

}  // namespace contribution
