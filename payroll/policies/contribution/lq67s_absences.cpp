// The employee's absences of the month at their own contribution base, added to the base of
// the period: by the common service, or locally, where each absence becomes hours dated by
// the absence (its days inside the range, a 31st of a 30-day month and a part-day at its end
// counted) valued at the self-assessed hourly base of the month before it, or at the base
// rebuilt from the payroll when that month declared none; an integral salary's value raised
// so that its reduction leaves it whole, and the month's absence value and days kept for the
// vacation base by month.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/daytypes.h"
#include "common/declared_contributions.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/contribution/lq67s_text.h"
#include "payroll/policies/params.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace contribution {

using lq67s_text::as_date;
using lq67s_text::date;
using lq67s_text::num;
using lq67s_text::up;

using policy::read_param;

namespace {

// Pads with one zero below 10, so month 3 gives "03" and 12 stays "12"; the year and month texts
// built with it keep six digits.
std::string two(long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The absence's length in days, to four decimals.
double absence_days(double hours, double hours_per_day) {
    // No hours per day gives 0 days instead of a division by zero. The rounding shows when days
    // are turned back into hours: 10 hours at 3 a day are 3.3333 days, which give 9.9999 hours.
    return hours_per_day != 0 ? rt::round_to(hours / hours_per_day, 0.0001) : 0;
}

}  // namespace

// Sets the date range, has CAL_O_AUSENIBC value the absences in it and adds the result to
// w_Base_V. The results travel in members, so the order of the steps matters.
void Lq67s::BASEAUSENTISMO_IBC() {
    // Cleared before the setting is tested, so a concept that does not value absences leaves 0
    // here and not the amount of an earlier pass.
    w_valoresAPEIbc = 0;
    // The whole month so far: the earlier periods' absences count again.
    FchIniIBC = std::min(GLO.F_INICIAL.day_number(), GLO.F_I.day_number());
    FchFinIBC = GLO.F_FINAL.day_number();
    if (debugging())
        debug(" --INICIA BaseAusentismo_ibc ANTES DE o_AusenIBC EMPLEADO " + EMP.EMPLEADO.clip() +
              " Val_APE_IBC " + TBC.VAL_APE_IBC.clip() + " FchIniIBC$ " + date(FchIniIBC) +
              " FchFinIBC$ " + date(FchFinIBC));
    if (up(TBC.VAL_APE_IBC.str()) != "S") return;
    const std::string way = up(TBC.BSCVAC_VECT.str());
    // Under these two ways the range may run past the period: with a period ending on the 30th and
    // a return on the 5th of the next month, it ends on the 4th. The same two ways also write the
    // month's row further down.
    const bool by_month = way == "C" || way == "A";
    // To the day before the vacation's return.
    if (by_month && FchFinIBC < GLO.F_REG_R.day_number()) FchFinIBC = GLO.F_REG_R.day_number() - 1;
    W_VlrApeIbc = 0;
    W_VlrApeIbcO = 0;
    LOC.IBCAPE = 0;
    CAL_O_AUSENIBC();
    // The raised value goes into the base, while LOC.VLR_AUSER keeps the value before the integral
    // salary's factor. The two are equal for other employees.
    w_valoresAPEIbc = W_VlrApeIbc;
    LOC.VLR_AUSER = W_VlrApeIbcO;
    if (debugging())
        debug(" RETORNA LOC:IBCAPE  W_VlrApeIbc$ " + num(W_VlrApeIbc) + " W_VlrApeIbcO$ " +
              num(W_VlrApeIbcO) + " LOC:IBCAPE " + num(LOC.IBCAPE));
    if (by_month && w_valoresAPEIbc > 0) {
        // The month's absence value and days for the vacation base by month.
        read_param(TBC.AGRAPE, "AgrApeIBC");
        // BUSCAR_BASE takes no arguments: its grouping and base type are set in these shared
        // fields first, and w_Base_HrsTotG is read after it returns.
        LOC.AGRUPACION = TBC.AGRAPE.str();
        LOC.TIPOBASE = 1;
        BUSCAR_BASE();
        // Hours turned into days: 48 hours at 8 a day with a factor of 1 are 6 days. A zero in
        // either divisor gives 0 days.
        const double days = ratio(w_Base_HrsTotG, TNM.HRS_DIA * Fact, "horas del dia por factor");
        LOC.VLR_AUSET = w_valoresAPEIbc;
        LOC.DIA_AUSET = days;
        const long year = rt::to_whole(rt::to_number(GLO.ANO.str()));
        const long month = rt::to_whole(rt::to_number(GLO.MES.str()));
        // The month goes through a number and is padded again, so year 2024 and month 3 give
        // "202403" however the month text was padded.
        LOC.PERIODO = std::to_string(year) + two(month);
        // Taken before the absences are added to w_Base_V below, so the row holds the base and the
        // absence value apart. Adding them first would put the absences in both amounts.
        LOC.BASEQMES = w_Base_V;
        LOC.VLR_AUSE = w_valoresAPEIbc;
        LOC.DIA_AUSE = days;
        // The LOC fields are shared, so the amounts this row does not have are cleared; otherwise
        // values left by an earlier use could reach CARGAR_QMES.
        LOC.VLR_VAC = 0;
        LOC.DIA_VAC = 0;
        LOC.VLR_BAS = 0;
        LOC.DIA_BAS = 0;
        LOC.SALARIOMES1 = 0;
        CARGAR_QMES();
    }
    w_Base_V += w_valoresAPEIbc;
    if (debugging())
        debug(" Fin BaseAusentismo_ibc w_Base_V$ " + num(w_Base_V) + " w_valoresAPEIbc$ " +
              num(w_valoresAPEIbc));
}

// Leaves two results: W_VlrApeIbc, raised for an integral salary, and W_VlrApeIbcO, as valued. The
// common service is the way taken unless the setting is "S".
void Lq67s::CAL_O_AUSENIBC() {
    W_VlrApeIbc = 0;
    W_VlrApeIbcO = 0;
    LOC.IBCAPE = 0;
    double value = 0;
    if (up(TBC.CALCAPEIBCL.str()) != "S") {
        value = O_AUSENIBC(EMP.EMPLEADO.str(), as_date(FchIniIBC), as_date(FchFinIBC),
                           RUVAK::MOD.QESE.buffer.SERVICIO.clip());
    } else {
        // AUSENIBC_ takes its range from these two members and leaves its total in LOC.IBCAPE. On
        // the service way LOC.IBCAPE stays at 0.
        PFCHINI = as_date(FchIniIBC);
        PFCHFNR = as_date(FchFinIBC);
        AUSENIBC_();
        value = LOC.IBCAPE;
    }
    W_VlrApeIbc = value;
    W_VlrApeIbcO = value;
    // A percentage that is not positive is replaced by the employee's, then the system's, then 30,
    // and the choice stays in TBC for whatever reads VLR_1 later. With 30, an absence value of
    // 700,000 is raised below to 700,000 / (1 - 0.30) = 1,000,000, which a 30 percent reduction
    // brings back to 700,000.
    if (TBC.VLR_1 <= 0) {
        if (EMP.FACT_PREST > 0)
            TBC.VLR_1 = EMP.FACT_PREST;
        else if (VSY.PORC_SAL_INT > 0)
            TBC.VLR_1 = VSY.PORC_SAL_INT;
        else
            TBC.VLR_1 = 30;
    }
    // An integral salary's base is reduced later: the absences are raised to stay whole.
    if (up(TBC.FACTPRESD25M.str()) != "S" &&
        rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str()))
        W_VlrApeIbc = ratio(W_VlrApeIbc, 1 - TBC.VLR_1 / 100, "factor integral");
    if (debugging())
        debug(" Fin Cal_o_AusenIBC W_VlrApeIbc$ " + num(W_VlrApeIbc) + " W_VlrApeIbcO$ " +
              num(W_VlrApeIbcO) + " CalcAPEIBCL " + TBC.CALCAPEIBCL.clip());
}

// Works in two passes: CONTINUA_APE turns the employee's absences into dated hours in QIBC1, then
// LEER_QIBC1 values those entries and sums them into LOC.IBCAPE.
void Lq67s::AUSENIBC_() {
    F_Ini = PFCHINI.day_number();
    F_Fin = PFCHFNR.day_number();
    LOC.IBCAPE = 0;
    HrsDia = TNM.HRS_DIA;
    read_param(TBC.VERAPEFREAL, "VerApeFreal");
    read_param(TBC.AGRAPE, "AgrApeIBC");
    // Emptied first, since LEER_QIBC1 values whatever the queue holds and entries of an earlier
    // call would be paid again.
    QIBC1.free();
    const std::string employee = up(EMP.EMPLEADO.str());
    auto& cache = MEM.QLAPE;
    // One record of any employee is enough to choose the memory queue. An employee with no rows in
    // it then has no absences, and the table is not queried.
    if (cache.records() > 0) {
        for (long i = 1; i <= cache.records(); ++i) {
            if (!cache.get(i)) continue;
            if (up(cache.buffer.EMPLEADO.str()) != employee) continue;
            // CONTINUA_APE and the routines under it read the current APE record, so the queue's
            // row is copied there before the call.
            APE.record() = cache.buffer;
            CONTINUA_APE();
        }
    } else {
        rt::OpenedHere ape(APE);
        // The query filters by employee alone; the dates are tested in CONTINUA_APE, so both
        // sources go through the same checks.
        LOC.FILTRADO = "SELECT * FROM APE  WHERE  APE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                       " ORDER BY APE.F_INI,APE.AUSENCIA,APE.N_AUSENCIA";
        // After a failed read nothing is valued: if the stop returns, the routine leaves with
        // LOC.IBCAPE still at 0.
        if (!APE.send_sql(LOC.FILTRADO)) {
            RUVAK::stop_named(
                "el aporte no se liquidó: no se pudieron leer sus ausencias: " + rt::error_text(),
                rt::error_text() + " " + rt::driver_message());
            return;
        }
        while (APE.next()) CONTINUA_APE();
    }
    LEER_QIBC1();
}

// Adds at most one QIBC1 entry for the current APE record. An absence leaves without one when it
// lies outside the range, its type or concept is not admitted, or no hours are counted.
void Lq67s::CONTINUA_APE() {
    if (debugging())
        debug(" CONTINUA_APE APE:F_Ini " + date(APE.F_INI) + " F_Fin$ " + date(F_Fin) +
              " APE:Hrs_Dia " + num(APE.HRS_DIA) + " TBC:AgrApe " + TBC.AGRAPE.clip());
    // An absence starting after the range is dropped here. One that ended before the range can be
    // dropped only further down, once its last day is known.
    if (F_Fin < APE.F_INI.day_number()) return;
    // Fact is shared and rewritten for each absence that gets this far; CALCULO_IBC and the days
    // worked out in BASEAUSENTISMO_IBC read it later.
    Fact = O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
    // Only absences of a known type, of the grouping's concepts when one is set.
    {
        rt::OpenedHere apt(APT);
        APT.clear();
        APT.AUSENCIA = APE.AUSENCIA.str();
        if (!APT.get(APT.APTLLAVE)) return;
    }
    // A blank grouping admits the concept of any known absence type.
    if (!TBC.AGRAPE.blank()) {
        rt::OpenedHere cad(CAD);
        CAD.clear();
        CAD.AGRUPACION = TBC.AGRAPE.clip();
        CAD.CONCEPTO = APT.CONCEPTO.str();
        if (!CAD.get(CAD.CADLLAVE)) return;
    }
    // The absence's own hours per day, or the payroll type's.
    TNMHRS_DIA = TNM.HRS_DIA;
    no_hours_per_day = 0;
    // TNM.HRS_DIA itself is not changed; the absence's hours per day go into TNMHRS_DIA, which is
    // set again for every absence, so one absence's value does not carry over to the next.
    if (APE.HRS_DIA > 0) {
        GuardaHrsDia = TNM.HRS_DIA;
        TNMHRS_DIA = APE.HRS_DIA;
        if (debugging())
            debug("   CAMBIA GuardaHrsDia$  " + num(GuardaHrsDia) + " Por TNMHrs_Dia  " +
                  num(TNMHRS_DIA));
    } else {
        no_hours_per_day = 1;
        if (debugging())
            debug("   para APE.EMPLEADO " + APE.EMPLEADO.clip() + " APE.N_AUSENCIA  " +
                  APE.N_AUSENCIA.clip() + " no existen las horas por dia");
    }
    if (debugging())
        debug("   APE.EMPLEADO " + APE.EMPLEADO.clip() + " APE.N_AUSENCIA  " +
              APE.N_AUSENCIA.clip() + " APE:Horas " + num(APE.HORAS) + " TNMHrs_Dia " +
              num(TNMHRS_DIA));
    // 20 hours at 8 a day are 2.5 days. Starting on day 100, the last day below is ceil(100 + 2.5
    // - 1) = 102, so three days are walked and the third holds the half.
    RoundApe = absence_days(APE.HORAS, TNMHRS_DIA);
    // Each absence counts its own 31sts: none carried over from the one before.
    HORSUM = 0;
    const double start = APE.F_INI.day_number();
    if (TNMHRS_DIA > APE.HORAS) {
        // MANEJO31 is not called for a part-day, so HORSUM keeps the 0 set above and TOMARHRS adds
        // no extra day.
        wFinAus = start;  // less than a day
    } else {
        // A part-day at the end counts as a day.
        wFinAus = std::ceil(start + RoundApe - 1);
        // With no hours per day RoundApe is 0 and the end would fall on the day before the start.
        if (wFinAus < start) wFinAus = start;
        MANEJO31();
    }
    if (debugging())
        debug("   APE.EMPLEADO " + APE.EMPLEADO.clip() + " wFinAus$  " + date(wFinAus) +
              " F_Ini$  " + date(F_Ini) + " TNMHrs_Dia " + num(TNMHRS_DIA) + " RoundApe$ " +
              num(RoundApe));
    if (F_Ini > wFinAus) return;
    // TOMARHRS accumulates into this member during SEGUIR, so it must start at 0 for each absence.
    WTTLHRS = 0;
    SEGUIR();
    // Happens, for example, when no day walked has the day type the concept asks for.
    if (WTTLHRS <= 0) return;
    Qibc1Entry& e = QIBC1.buffer;
    // The reference is the queue's own buffer, so it is cleared of the previous entry before being
    // filled and added.
    e = Qibc1Entry{};
    e.EMPLEADO = EMP.EMPLEADO.clip();
    e.TIPO = "APE";
    e.F_IBC = APE.F_INI;
    if (debugging())
        debug("    VerApeFreal " + TBC.VERAPEFREAL.clip() + " QIBC1:F_IBC " + date(e.F_IBC) +
              " APE:F_INI " + date(APE.F_INI) + " APE:FINIR " + date(APE.FINIR) + " F_Ini$ " +
              date(F_Ini) + " wTtlHrs " + num(WTTLHRS));
    // A prolongation takes the base of the month before the absence it prolongs.
    if (up(TBC.VERAPEFREAL.str()) == "S" && APE.FINIR.day_number() > 0) {
        // CALCULO_IBC takes the month before this date. An absence of 3 May with a FINIR of 20
        // March is valued at February's base, not April's.
        e.F_IBC = APE.FINIR;
        if (debugging()) debug("    CAMBIA FECHA PARA IBC QIBC1:F_IBC " + date(e.F_IBC));
    }
    e.HORAS = WTTLHRS;
    QIBC1.add();
    if (debugging())
        debug("    ADD(QIBC1) POR APE QIBC1:F_IBC " + date(e.F_IBC) + " QIBC1:Horas " +
              num(e.HORAS));
}

// Lengthens the absence by the 31sts it crosses, leaving the count in HORSUM for TOMARHRS and the
// later end in wFinAus.
void Lq67s::MANEJO31() {
    HORSUM = 0;
    if (debugging())
        debug(" MANEJO31 APE:F_Ini " + date(APE.F_INI) + " wFinAus$ " + date(wFinAus) +
              " NOM:CALENDARIO " + NOM.CALENDARIO.clip() + " HORSUM# " + num(HORSUM) +
              " TNM:Hrs_Dia " + num(TNM.HRS_DIA) + " APE:Suma31 " + RUVAK::MOD.SUMA31.clip());
    // Needs both the setting that adds the 31st and a payroll of calendar "C"; otherwise HORSUM
    // stays at 0 and the end does not move.
    if (up(RUVAK::MOD.SUMA31.str()) != "S" || up(NOM.CALENDARIO.str()) != "C") return;
    // Each 31st the absence crosses adds a day.
    for (double d = APE.F_INI.day_number(); d <= wFinAus; d += 1)
        if (rt::day_of(as_date(d)) > 30) HORSUM += 1;
    if (debugging()) debug(" HORSUM# " + num(HORSUM) + " wFinAus$ " + date(wFinAus));
    // Moved after the count, so the days added here are not searched for another 31st. Three days
    // from 30 January end on 1 February and cross one 31st: the end becomes 2 February and four
    // days are counted.
    if (HORSUM > 0) wFinAus += HORSUM;
    if (debugging()) debug(" FIN MANEJO31 HORSUM# " + num(HORSUM) + " wFinAus$ " + date(wFinAus));
}

// Walks the days shared by the absence and the range, with wFchIni as the current day that
// TOMARHRS reads, and adds the hours of those that count.
void Lq67s::SEGUIR() {
    if (debugging()) debug(std::string(39, '-'));
    wFchIni = F_Ini >= APE.F_INI.day_number() ? F_Ini : APE.F_INI.day_number();
    // Cutting the end limits the days walked, not the hours of a day: TOMARHRS measures what is
    // left from the absence's own start and length.
    if (F_Fin < wFinAus) wFinAus = F_Fin;
    if (debugging())
        debug("    Calcular Horas del wFchIni$ " + date(wFchIni) + " Al wFinAus$ " + date(wFinAus));
    const std::string day_type = up(TBC.TIPDIA.str());
    while (wFchIni <= wFinAus) {
        if (debugging())
            debug("    Revisando el dia " + date(wFchIni) + " tipo de dia " + TBC.TIPDIA.clip());
        // With no day type set every day counts; otherwise a day counts when O_TOMTIP gives it the
        // same type.
        if (day_type.empty()) {
            TOMARHRS();
        } else {
            WTIPDIA = O_TOMTIP(as_date(wFchIni));
            if (up(WTIPDIA.str()) == day_type) TOMARHRS();
        }
        wFchIni += 1;
    }
    if (debugging())
        debug("    Fin Calcular Horas del wFchIni$ " + date(wFchIni - 1) + " Al wFinAus$ " +
              date(wFinAus) + " wTtlHrs " + num(WTTLHRS));
}

// Adds the current day's hours: a full day while enough of the absence is left, then the
// remainder. For 20 hours at 8 a day from day 100, days 100, 101 and 102 have 20, 12 and 4 hours
// left and add 8, 8 and 4. A range starting on day 102 adds just the last 4.
void Lq67s::TOMARHRS() {
    const double days = absence_days(APE.HORAS, TNMHRS_DIA);
    // The absence's hours left from this day on, the sum kept decimal.
    const double days_left = rt::round_to(APE.F_INI.day_number() + days + HORSUM - wFchIni, 0.0001);
    HrsAus = days_left * TNMHRS_DIA;
    if (debugging())
        debug("    INICIO TomarHrs HrsAus$ " + num(HrsAus) + " APE:F_Ini " + date(APE.F_INI) +
              " wFchIni$ " + date(wFchIni) + " APE:Horas " + num(APE.HORAS) + " TNMHrs_Dia " +
              num(TNMHRS_DIA) + " wTtlHrs " + num(WTTLHRS) + " HORSUM# " + num(HORSUM) +
              " HrsDia$ " + num(HrsDia) + " ROUND(APE:Horas / TNMHrs_Dia,0.0001) " + num(days));
    WTTLHRS += std::min(HrsAus, TNMHRS_DIA);
    if (debugging())
        debug("    GLO:F_REG_R " + date(GLO.F_REG_R) + " GLO:w_Vac " + num(GLO.W_VAC) +
              " wFchIni$ " + date(wFchIni) + " w_hrstot$ " + num(w_Base_HrsTotG) + " wTtlHrs " +
              num(WTTLHRS) + " HrsAus$ " + num(HrsAus));
    if (debugging())
        debug("    FIN  TomarHrs  wTtlHrs " + num(WTTLHRS) + " TNMHrs_Dia " + num(TNMHRS_DIA));
}

void Lq67s::LEER_QIBC1() {
    if (debugging()) debug(std::string(18, ' '));
    if (debugging())
        debug(" -----LEER_QIBC1 Records(QIBC1) " + num(static_cast<double>(QIBC1.records())) +
              " LOC:IBCAPE " + num(LOC.IBCAPE));
    for (long i = 1; i <= QIBC1.records(); ++i) {
        if (!QIBC1.get(i)) continue;
        if (debugging())
            debug(" ****QIBC1:TIPO " + QIBC1.buffer.TIPO.clip() + " EMP:EMPLEADO " +
                  EMP.EMPLEADO.clip() + " QIBC1:F_IBC " + date(QIBC1.buffer.F_IBC) +
                  " QIBC1:Horas " + num(QIBC1.buffer.HORAS));
        // CALCULO_IBC returns without setting Vlr_APE when the enrolment is not found; without
        // this reset the previous entry's value would be added again.
        Vlr_APE = 0;
        WTTLHRS = QIBC1.buffer.HORAS;
        CALCULO_IBC();
        LOC.IBCAPE += Vlr_APE;
        if (debugging())
            debug(" ----FIN  calculo_ibc  LOC:IBCAPE " + num(LOC.IBCAPE) + " Vlr_APE$ " +
                  num(Vlr_APE) + " QIBC1:Horas " + num(QIBC1.buffer.HORAS));
    }
}

// Values one QIBC1 entry as hours times the hourly base of the month before its date, leaving the
// amount in Vlr_APE. That base is looked up first and rebuilt when the lookup gives none.
void Lq67s::CALCULO_IBC() {
    const QeseEntry& enrolled = RUVAK::MOD.QESE.buffer;
    {
        rt::OpenedHere ese(ESE);
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.str();
        ESE.SERVICIO = enrolled.SERVICIO.clip();
        // Without the employee's row for this service there is no branch to search with, and the
        // entry is worth 0.
        if (!ESE.get(ESE.ESELLAVE2)) return;
    }
    // The month before the date of the entry.
    const rt::Date dated = QIBC1.buffer.F_IBC;
    FsalRibc = dated.day_number();
    long y = rt::year_of(dated);
    long m = rt::month_of(dated) - 1;
    WTTLHRS = QIBC1.buffer.HORAS;
    if (debugging())
        debug("     FsalRibc$ " + date(FsalRibc) + " year$ " + num(static_cast<double>(y)) +
              " month$ " + num(static_cast<double>(m)) + " QIBC1:F_IBC " + date(dated) +
              " QIBC1:Horas " + num(QIBC1.buffer.HORAS) + " wTtlHrs " + num(WTTLHRS));
    // A January date gives month 0 and goes back to December: 15 January 2024 becomes month 12 of
    // 2023, searched from 1 December 2023.
    if (m < 1) {
        y -= 1;
        m = 12;
    }
    // Kept in members before CREA_IBC and TOPE_IBC are called, as those take no arguments.
    year = static_cast<double>(y);
    month = static_cast<double>(m);
    const rt::Date first = rt::make_date(m, 1, y);
    FINI_ibc = first.day_number();
    if (debugging())
        debug("     FsalRibc$ " + date(FsalRibc) + " year$ " + num(year) + " month$ " + num(month) +
              " FINI_ibc$ " + date(first));
    if (debugging())
        debug(" ANTES DE O_IBCAMA del documento " + EMP.DOCTO_IDENT.clip() + " ESE:emp_ss " +
              ESE.EMP_SS.clip() + " ESE:sucursal " + ESE.SUCURSAL.clip() + " QESE:servicio " +
              enrolled.SERVICIO.clip() + " fecha inicial " + date(first) + " fecha final " +
              date(first));
    // The same first day is given as start and end, so a single month is asked for. The result is
    // multiplied by hours below, so it has to be an hourly amount.
    APE_IBC = O_IBCAMA(EMP.DOCTO_IDENT.str(), enrolled.EMP_SS.str(), ESE.SUCURSAL.str(),
                       enrolled.SERVICIO.str(), first, first, "", "H", TBC.DEBUG);
    if (APE_IBC <= 0) {
        // Written whatever the trace setting: the month declared no base.
        const std::string period = std::to_string(y) + two(m);
        trace_line(" *********************");
        trace_line(" NO SE ENCONTRO EL IBC PARA  empleado " + EMP.EMPLEADO.clip() + " Periodo " +
                   period + " al " + period + " servicio " + enrolled.SERVICIO.clip() +
                   " GLO:w_Salh_Act " + num(GLO.W_SALH_ACT) + " ValoriceIbcZero " +
                   TBC.VALORICEIBCZERO.clip());
        // The month's base rebuilt from the payroll, by the day, the basic salary's day when
        // the payroll gives none, brought to the hour. The month's vacation value is kept.
        const double vacation_value = VVac;
        // VVac is borrowed as the working value of a day, starting at the basic salary: 8 hours at
        // 10,000 with a factor of 1 give 80,000.
        VVac = TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
        trace_line(" PARA empleado " + EMP.EMPLEADO.clip() + " se Valorizan al Basico " +
                   num(VVac) + " ANTES IR CREA_IBC");
        CREA_IBC();
        TOPE_IBC();
        // Back from the day to the hour after the cap: 80,000 over 8 hours is 10,000. Hours per
        // day of 0 give 0, and the entry is then worth nothing.
        APE_IBC = ratio(VVac, TNM.HRS_DIA, "horas por dia");
        trace_line(" APE_IBC$ " + num(APE_IBC) + " VVac$ " + num(VVac));
        // Without this the vacation value of the month would be left holding the daily base of an
        // absence.
        VVac = vacation_value;
    }
    if (debugging()) debug(" FIN CALCULAIBC wTtlHrs " + num(WTTLHRS) + " APE_IBC$ " + num(APE_IBC));
    // At 10,000 an hour, 20 hours are worth 200,000, which LEER_QIBC1 adds to LOC.IBCAPE.
    Vlr_APE = APE_IBC * WTTLHRS;
    if (debugging())
        debug(" Al salir de la funcion O_IBCAMA APE_IBC$ " + num(APE_IBC) + " wTtlHrs " +
              num(WTTLHRS) + " Vlr_APE$ " + num(Vlr_APE));
}

}  // namespace contribution
