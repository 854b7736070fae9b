// The sums added to the basic salary: what the employee earned in a grouping over the last
// days before the end date, made a month by the grouping's hours or the window's days and
// added to the average; with the control grouping that must have moved first, the days
// that complete February and the 31st, and the settlement lines already paid inside the
// window of an employee hired again.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

// Adds the monthly value of a grouping to SAL_PRO_LIQ. sumabasAgr leads: it fixes the window from
// f_ini to F_FIN_w and the divisor DiasDiv, lets CONTROL_DIAS_BSV stop the work or supply w_Vlr
// from the control groupings, sums the grouping itself otherwise, and divides by a number of
// months. The steps pass results through members of Promsal, so the window must be set before the
// control, the day counts and the settlement search read it. For an employee hired again,
// restar_liquidaciones takes out of w_Vlr what BUSCAR_LQE finds.
std::string up_basic_sums(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_basic_sums(double v) {
    return rt::num_text(v);
}
std::string sql_date(rt::Date d) {
    return rt::format_date(d, "@D12");
}

}  // namespace

void Promsal::sumabasAgr() {
    // Cleared before the early returns because EXTRALEGALES multiplies it back into hours; a value
    // left by an earlier run would otherwise reach that divisor.
    w_divisorbsv = 0;
    if (rt::clip(PRS.AGRUP_CPT_BSV.str()).empty()) return;
    const std::string grouping = rt::clip(PRS.AGRUP_CPT_BSV.str());
    const std::string employee = EMP.EMPLEADO.str(), type = EMP.TIPO_NOM.str(),
                      klass = EMP.CLASE_NOM.str();
    const bool commercial = rt::clip(PRS.TIPCLD.str()) == "C";

    // 2-3. The window.
    const std::string suma_bas_p = up_basic_sums(variable(var("Prs:SumaBas_P")));
    // With Prs:SumaBas_P at "S" a missing length is taken from DIASLRPRM and stored in
    // PRS.DIASBSV, which the later steps read again. Without it, a length below 1 ends the method
    // with the salary untouched.
    if (suma_bas_p == "S" && PRS.DIASBSV < 1) PRS.DIASBSV = PRS.DIASLRPRM;
    if (suma_bas_p != "S" && PRS.DIASBSV < 1) return;
    F_FIN_w = PRS.FECHABSV.day_number() < 1 ? PRS.F_FIN : PRS.FECHABSV;
    // In calendar days both ends count, hence the + 1: 30 days ending on 30 June start on 1 June.
    f_ini = commercial ? O_FCHCOMERCIAL(F_FIN_w, PRS.DIASBSV, "-") : F_FIN_w - PRS.DIASBSV + 1;
    DiasDiv = PRS.DIASBSV;
    if (debugging())
        debug("En sumabasAgr Dias para Sumar Agrupacion al Basico(Prs:DiasBsV) " +
              std::to_string(PRS.DIASBSV) + " Prs:FechaBsV " + trace_date(PRS.FECHABSV) +
              " Prs:F_Fin " + trace_date(PRS.F_FIN) + " Prs:Agrup_Cpt_BsV " + grouping +
              " Prs:SumaBas_P " + suma_bas_p);
    if (commercial && up_basic_sums(variable(var("Prs:MnjFebProm"))) == "S" &&
        f_ini >= EMP.F_ANTIGUEDAD)
        DiasDiv += sumdiafebrero;
    Agrup_Cpt_BsVH = rt::first_chars(variable(var("Prs:Agrup_Cpt_BsVH")), 4);
    DiasBsVDiv = number(var("Prs:DiasBsVDiv"));
    // A fixed divisor replaces the window's days, including any February days just added.
    if (DiasBsVDiv > 0) DiasDiv = DiasBsVDiv;
    // An employee who started inside the window: the days from the seniority date.
    if (f_ini < EMP.F_ANTIGUEDAD) {
        F_IniBsvNoA = variable(var("F_IniBsvNoA"));
        // From here the divisor is counted from the seniority date: 11 June to 30 June gives 20
        // calendar days. That count also displaces a fixed divisor, unless Prs:RespetaBsVDiv
        // brings it back below.
        f_ini = EMP.F_ANTIGUEDAD;
        if (commercial) {
            DiasDiv = static_cast<double>(commercial_days_between(F_FIN_w, f_ini, true) + 1);
            // SUMDIAFEBRERO works on FCHFNL, so the window's end is lent to it for the call and
            // the former date is put back afterwards.
            const rt::Date kept = FCHFNL;
            FCHFNL = F_FIN_w;
            SUMDIAFEBRERO();
            FCHFNL = kept;
            DiasDiv += sumdiafebrerol;
            revisar_dia31();
            DiasDiv += DIA31;
        } else {
            DiasDiv = F_FIN_w - f_ini + 1;
        }
        // The sum reaches back over the longer window while the divisor keeps the days since the
        // seniority date, so this has to follow the count.
        if (up_basic_sums(F_IniBsvNoA) == "S")
            f_ini = commercial ? O_FCHCOMERCIAL(F_FIN_w, PRS.DIASBSV, "-") : F_FIN_w - PRS.DIASBSV;
        if (up_basic_sums(variable(var("Prs:RespetaBsVDiv"))) == "S" && DiasBsVDiv > 0)
            DiasDiv = DiasBsVDiv;
    }
    if (up_basic_sums(APLICAAUDIV.str()) == "S") DiasDiv -= PRS.DIASAUSE;
    // A divisor of 0 skips the division further down and leaves the salary as it is, unless
    // dias_calculados supplies another count.
    if (DiasDiv < 0) DiasDiv = 0;
    // The control grouping must have moved.
    agrupaciones_ctl.clear();
    // AGRUPACIONES_CTL adds into w_Vlr and CONTROL_DIAS_BSV can only lower sigue_bsv, so both need
    // a fresh start. agrupaciones_ctl is cleared for the same reason: its content decides below
    // where the sum comes from.
    w_Vlr = 0;
    sigue_bsv = 1;
    CONTROL_DIAS_BSV();
    if (sigue_bsv == 0) {
        if (debugging())
            debug(" sumabasAgr sin movimiento en la agrupacion de control " + AgrupBsVCtl);
        return;
    }
    // 9-10. The sum, up to a day past the end with "BNovDMas".
    BNovDMas = up_basic_sums(variable(var("BNovDMas")));
    // The extra day reaches the value, the settlement search and f_fin_bsv; it is taken off again
    // before the hours are summed.
    if (BNovDMas == "S") F_FIN_w += 1;
    FINIA = f_ini;
    FFINA = F_FIN_w;
    // When control groupings were found, w_Vlr already holds their total, and summing the main
    // grouping would overwrite it.
    if (rt::clip(agrupaciones_ctl).empty()) {
        w_Vlr = O_SALPRO(grouping, employee, type, klass, f_ini, F_FIN_w, 0);
        if (rt::clip(TBC.POL_DEF.str()).empty()) restar_liquidaciones();
    }
    // The worksheet row's pieces.
    AGRUP_BSV = grouping;
    f_ini_bsv = f_ini;
    f_fin_bsv = F_FIN_w;
    BASE_BSV = w_Vlr;
    if (BNovDMas == "S") F_FIN_w -= 1;
    // The hours that go with the sums.
    w_Hrs = 0;
    w_Hrs_Def = 0;
    w_Hrs_Per = 0;
    if (!rt::clip(Agrup_Cpt_BsVH).empty()) {
        // The final argument 1 asks O_SALPRO for hours, where 0 above asked for the value.
        w_Hrs = O_SALPRO(Agrup_Cpt_BsVH, employee, type, klass, f_ini, F_FIN_w, 1);
        w_HrsAcu = w_Hrs;
        // At most one further source joins the accumulated hours: O_BASELD when POL_DEF is filled,
        // otherwise O_BASELQ when POL_PERIOD is.
        if (up_basic_sums(ACUHRSDIAS) == "D") {
            if (!rt::clip(TBC.POL_DEF.str()).empty())
                w_Hrs_Def = O_BASELD(employee, PRS.F_FIN, Agrup_Cpt_BsVH, PRS.CPTPAG.str(), 1);
            else if (!rt::clip(TBC.POL_PERIOD.str()).empty())
                w_Hrs_Per = O_BASELQ(Agrup_Cpt_BsVH, employee, 1, 0);
        }
        w_Hrs = w_Hrs_Def + w_Hrs_Per + w_HrsAcu;
    }
    // 13-14. The divisor in days.
    if (DiasBsVDiv < 1 && sumdiafebrero == 0) DiasDiv = std::min<double>(DiasDiv, PRS.DIASBSV);
    if (up_basic_sums(CALCULADIAS) == "S") DiasDiv = dias_calculados();
    // The window in months, by its hours or by its days.
    if (DiasDiv > 0) {
        if (up_basic_sums(CTROLBSV) == "S" && DiasDiv < 30) DiasDiv = 30;
        // DIAS_BSV keeps whole days, 45 for 45.5, while the division below uses the fraction.
        DIAS_BSV = static_cast<std::int32_t>(std::trunc(DiasDiv));
        // Hours take precedence over days. With 8 hours a day and 240 a month, 90 days make 90 * 8
        // / 240 = 3 months, so a sum of 900 adds 300 to the salary.
        w_divisorbsv = w_Hrs > 0 ? divide(w_Hrs, TNM.HORS_POR_MES, "horas por mes")
                                 : divide(DiasDiv * TNM.HRS_DIA, TNM.HORS_POR_MES, "horas por mes");
        SAL_PRO_LIQ += divide(w_Vlr, w_divisorbsv, "meses de la agrupacion al basico");
    }
    report("     SUMATORIA DE ACUMULADO : " + num_basic_sums(w_Vlr) + " SEGUN AGRUPACION_BSV : " +
           grouping + " DEL : " + trace_date(f_ini) + " AL : " + trace_date(F_FIN_w));
    report("     POR " + num_basic_sums(DiasDiv) + " DIAS");
    report("     SUMATORIA DE HORAS ACUMULADO : " + num_basic_sums(w_Hrs));
    report("     NUEVO SALARIO PROMEDIO(Loc:Sal_Pro_Liq) : " + num_basic_sums(SAL_PRO_LIQ) +
           " BASE DE ACUMULADOS : " + num_basic_sums(w_Vlr));
    if (DEBUGRPT != 0 && DiasDiv > 0) {
        // This figure is worked out from days even when hours formed w_divisorbsv, so it can
        // differ from the amount added.
        report("     PROMEDIO AGRUPACION_BSV : " +
               num_basic_sums(divide(w_Vlr, DiasDiv * TNM.HRS_DIA, "horas de la ventana") *
                              TNM.HORS_POR_MES) +
               " DIVISOR : " + num_basic_sums(DiasDiv));
    }
    if (debugging())
        debug(" POR BSV Salario Basico + Subsidio Transporte + Agrupacion " +
              num_basic_sums(SAL_PRO_LIQ) + " DiasDiv$ " + num_basic_sums(DiasDiv) + " w_Hrs$ " +
              num_basic_sums(w_Hrs) + " Prs:CtrolBSV " + CTROLBSV + " w_divisorbsv$ " +
              num_basic_sums(w_divisorbsv));
}

// Reads F_FIN_w and answers through sigue_bsv. With no control grouping or no control days it
// returns with sigue_bsv still 1, so the sum goes ahead unchecked.
void Promsal::CONTROL_DIAS_BSV() {
    AgrupBsVCtl = rt::clip(rt::first_chars(variable(var("Prs:AgrupBsVCtl")), 4));
    dias_bsv_ctl = static_cast<std::int32_t>(number(var("Prs:DiasBsVCtl")));
    if (AgrupBsVCtl.empty() || dias_bsv_ctl < 1) return;
    Fctl_FIN = F_FIN_w;
    fctl_ini = rt::clip(PRS.TIPCLD.str()) == "C" ? O_FCHCOMERCIAL(Fctl_FIN, dias_bsv_ctl, "-")
                                                 : Fctl_FIN - dias_bsv_ctl;
    w_VlrCtl = O_SALPRO(AgrupBsVCtl, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        fctl_ini, Fctl_FIN, 0);
    if (debugging())
        debug(" CONTROL_DIAS_BSV Prs:AgrupBsVCtl " + AgrupBsVCtl + " del " + trace_date(fctl_ini) +
              " al " + trace_date(Fctl_FIN) + " w_VlrCtl$ " + num_basic_sums(w_VlrCtl));
    // A negative control value stops the sum just as zero does.
    if (w_VlrCtl <= 0) {
        sigue_bsv = 0;
        return;
    }
    // Called last because it needs Fctl_FIN, fctl_ini and dias_bsv_ctl already set.
    AGRUPACIONES_CTL();
}

// Leaves 1 in DIA31 only when the window ends on a 31st and INDIA31 is "S"; the caller adds it to
// the divisor.
void Promsal::revisar_dia31() {
    DIA31 = 0;
    if (up_basic_sums(INDIA31) == "S" && rt::day_of(F_FIN_w) == 31) DIA31 = 1.0;
}

void Promsal::SUMDIAFEBRERO() {
    sumdiafebrero_var = up_basic_sums(rt::first_chars(variable(var("Prs:sumdiafebrero")), 4));
    if (sumdiafebrero_var != "N") contar_dias_febrero();
}

void Promsal::contar_dias_febrero() {
    // A commercial month that ends on the last day of February counts 30 days.
    sumdiafebrerol = 0;
    // An end date such as 15 February completes nothing and leaves 0.
    if (rt::month_of(FCHFNL) != 2 || rt::clip(PRS.TIPCLD.str()) != "C") return;
    if (rt::day_of(FCHFNL) != O_LASTDAY(FCHFNL)) return;
    DayF = O_LASTDAY(FCHFNL);
    datefeb = rt::make_date(2, static_cast<long>(DayF), rt::year_of(FCHFNL));
    // 28 February gives 2 days, 29 February gives 1.
    sumdiafebrerol = 30 - static_cast<std::int32_t>(DayF);
}

// ---- Settlement lines already paid inside the window ---------------------------------------

void Promsal::restar_liquidaciones() {
    // Runs while F_FIN_w still carries the extra day of BNovDMas, so the hiring check and the
    // search both reach it.
    if (rt::clip(REVLQE) != "S" || w_Vlr <= 0) return;
    // Only for an employee whose seniority date falls inside the window (hired again).
    if (!(f_ini <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= F_FIN_w)) return;
    const rt::Date start = inicio_periodo_antiguedad();
    if (start) {
        FiNI_LQE = start;
        if (debugging()) debug(" FiNI_LQE$ POR CPR " + trace_date(FiNI_LQE));
    } else {
        // Without a matching period the search starts on the first of the month before the window:
        // a start of 15 May gives 1 April.
        FiNI_LQE = rt::make_date(rt::month_of(f_ini) - 1, 1, rt::year_of(f_ini));
        if (debugging()) debug(" FiNI_LQE$ POR UN MES ANTES " + trace_date(FiNI_LQE));
    }
    FFIN_LQE = F_FIN_w;
    // BUSCAR_LQE takes no arguments; this grouping and the two dates above must be in place before
    // the call.
    AGRUPACION_LQE = rt::clip(PRS.AGRUP_CPT_BSV.str());
    if (debugging())
        debug("ANTES DE BUSCAR_LQE FiNI_LQE$ " + sql_date(FiNI_LQE) + " FFIN_LQE$ " +
              sql_date(FFIN_LQE));
    BUSCAR_LQE();
    w_Vlr -= VALORLQD;
    // Settlements larger than the sum bring it down to 0, never below.
    if (w_Vlr <= 0) w_Vlr = 0;
}

// Returns the start of the first period, in year, month and period order, that contains the
// seniority date. An empty date, also after a rejected query, sends the caller to its fallback.
rt::Date Promsal::inicio_periodo_antiguedad() {
    const std::string statement =
        "Select CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO from CPR  WHERE "
        "CPR.TIPO_NOM  = " +
        FNSQLFMT(EMP.TIPO_NOM) + " AND " + "CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
        "CPR.ESTADO <> " + FNSQLFMT(" ") + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    // A reader of its own: the current period stays in CPR's buffer for the caller.
    CprTable periods;
    rt::OpenedHere open(periods);
    if (!periods.send_sql(statement)) {
        rechazada(" ERROR LEER CPR " + statement + " ERROR - " + rt::error_text() + " " +
                      rt::driver_message(),
                  "los periodos");
        return {};
    }
    while (periods.next()) {
        // The select brings only the key columns; F_INI and F_FIN come from this read by key.
        if (!periods.get(periods.CPRLLAVE)) continue;
        if (EMP.F_ANTIGUEDAD < periods.F_INI) continue;
        if (periods.F_FIN >= EMP.F_ANTIGUEDAD) return periods.F_INI;
    }
    return {};
}

// The text carries its own closing AND, so an empty result leaves the WHERE of BUSCAR_LQE well
// formed.
std::string Promsal::condicion_division() const {
    if (GLO.TRCINDICECIA.clip().empty() || up_basic_sums(CARGARACU_ESTRUC) != "S") return "";
    return " LQE.DIVISION = " + FNSQLFMT(EMP.DIVISION) + " AND ";
}

void Promsal::BUSCAR_LQE() {
    // Zeroed first so that a rejected query subtracts nothing.
    HORASLQD = 0;
    VALORLQD = 0;
    // Each line counts for its PORCENT, added for "+" and subtracted for any other sign: 1000 at
    // 50 with "-" contributes -500. The first column is hours and the second is value, the order
    // in which C1 and C2 are read.
    SQL = " SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
          " THEN LQD.HORAS * CAD.PORCENT / 100 ELSE " +
          " (LQD.HORAS * CAD.PORCENT / 100) * -1 END), SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
          " THEN LQD.VALOR * CAD.PORCENT / 100 ELSE " +
          " (LQD.VALOR * CAD.PORCENT / 100) * -1 END) " + "  FROM LQD,LQE,CAD " + " WHERE " +
          " LQD.CNS_LQE  = LQE.CNS " + " AND " +
          " LQD.EMPLEADO = LQE.EMPLEADO AND LQD.F_RETIRO = LQE.F_RETIRO AND " +
          condicion_division() + " LQD.CONCEPTO = CAD.CONCEPTO AND " + " LQE.F_RETIRO  BETWEEN " +
          FNSQLFMT(sql_date(FiNI_LQE)) + " AND " + FNSQLFMT(sql_date(FFIN_LQE)) + " AND " +
          " LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
          " LQE.ESTADO   = " + FNSQLFMT("2") + " AND " +
          " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION_LQE);
    if (debugging()) debug(" FILTRADO LQE BUSCAR HORAS " + SQL);
    rt::OpenedHere open(WDUM);
    if (!WDUM.send_sql(SQL)) {
        rechazada(" ERROR LEER WDUM LQE " + SQL + " ERROR - " + rt::error_text() + " " +
                      rt::driver_message(),
                  "las liquidaciones");
        return;
    }
    if (WDUM.next()) {
        HORASLQD = rt::to_number(WDUM.C1.clip());
        VALORLQD = rt::to_number(WDUM.C2.clip());
    }
    if (debugging())
        debug(" FIN BUSCAR_LQE HORASLQD$ " + num_basic_sums(HORASLQD) + " VALORLQD$ " +
              num_basic_sums(VALORLQD) + " DEL " + sql_date(FiNI_LQE) + " AL " +
              sql_date(FFIN_LQE));
}

}  // namespace salary_average
