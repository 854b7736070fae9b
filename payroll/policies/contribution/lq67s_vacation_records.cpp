// The employee's vacation records chosen for the month's vector by the concept's rule (the
// records of the period, a chain of consecutive records as one vacation, the records paid
// in an earlier payroll period), each laid into the vector; the salary of the month's days
// before a leave paid in an earlier period, at the ordinary salary of the period it was
// paid in; and the salary of the days between the period's end and a later leave, less
// their absences and incapacities.
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/contribution/lq67s_text.h"
#include "payroll/run_findings.h"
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

namespace {

// Both ends count as inside, so a leave on the period's first or last day belongs to it.
bool inside(rt::Date d, rt::Date from, rt::Date to) {
    return d >= from && d <= to;
}

// The record's year and month of payment, its payment period, and the current month and
// period, each part clipped.
std::string record_month() {
    // These texts are compared with < and > in MOVER_VAC_VECT, which follows the calendar as long
    // as year and month have a fixed width: "202403" is below "202411".
    return VAC.ANOP.clip() + VAC.MESP.clip();
}
// Empty when year, month and period are all blank, which the callers take as a record without
// payment.
std::string record_payment_period() {
    return VAC.ANOP.clip() + VAC.MESP.clip() + VAC.PRDP.clip();
}
std::string current_month() {
    return GLO.ANO.clip() + GLO.MES.clip();
}
std::string current_period() {
    return GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
}

}  // namespace

// Each record passes through three decisions: SIGUE, whether it enters the vector; SUMA and PAGO,
// marks stored with it as text. The fields for the chain and the payment period carry over from
// one record to the next, so the order by leave date is part of the logic. An accepted record is
// added to LOCQVAC and laid out by CREARVECTORFECHAS at once.
void Lq67s::MOVER_VAC_VECT() {
    const std::string rule = up(TBC.BSCVAC_VECT.str());
    // Rules "C" and "A" judge a record by the month in which it was paid as well as by its dates.
    const bool by_payment = rule == "C" || rule == "A";
    const bool continuity = TBC.LIQCONTINUIDAD.clip() == "S";
    if (debugging())
        debug(" --Inicia MOVER_VAC_VECT TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    // These are members and outlive the call; without the reset, the first record could seem to
    // continue a chain from an earlier calculation.
    FSALREALO = 0;
    FECHAREAL = 0;
    FECHASAL = 0;
    FECHAREG = 0;
    LOC.F_REG_RO = 0;
    W_DIASA = 0;
    LOC.PERIODOP = "";
    rt::OpenedHere vac(VAC);
    LOC.FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY VAC.F_SAL_R,VAC.ANO,VAC.CNS";
    if (debugging()) debug(" --MOVER_VAC_VECT FILTRADO " + LOC.FILTRADO);
    // On failure the employee is reported as not liquidated and the vector gets no records, so the
    // error is not taken for an absence of vacations.
    if (!VAC.send_sql(LOC.FILTRADO)) {
        RUVAK::stop_named(
            "el aporte no se liquidó: no se pudieron leer sus vacaciones: " + rt::error_text(),
            rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (VAC.next()) {
        // Reset for each record, unlike the chain fields above. As SIGUE starts at 0, a record
        // enters only if some rule below admits it.
        SIGUE = 0;
        SUMA = 1;
        PAGO = 1;
        LOC.PERIDOANT = 0;
        if (debugging())
            debug(" --INICIO MOVER_VAC_VECT VAC:F_Sal_R " + date(VAC.F_SAL_R) + " VAC:F_Reg_R " +
                  date(VAC.F_REG_R) + " GLO:F_I " + date(GLO.F_I) + " GLO:F_F " + date(GLO.F_F) +
                  " vac:ESTADO " + VAC.ESTADO.clip());
        if (debugging())
            debug(" VAC:INDPER " + VAC.INDPER.clip() + " VAC:PERIODO  " + record_payment_period() +
                  " GLO:PERIODO  " + current_period() + " BscVac_vect " + rule);
        const std::string month = record_month();
        const std::string now = current_month();
        const bool in_period =
            inside(VAC.F_SAL_R, GLO.F_I, GLO.F_F) || inside(VAC.F_REG_R, GLO.F_I, GLO.F_F);
        // A record paid in another month is not paid in this one.
        if (by_payment && month != now) PAGO = 0;
        if (rule == "H") {
            // Rule "H": a record paid in an earlier month is marked, and outside a vacation run
            // that mark drops it even when its dates touch the period.
            if (month < now) LOC.PERIDOANT = 1;
            SIGUE = in_period ? 1 : 0;
            if (LOC.PERIDOANT == 1 && GLO.W_VAC == 0) SIGUE = 0;
            // The opposite case: dates outside the period but payment in this month. It is
            // admitted for run types 2 and 4, or when its state is "1".
            if (SIGUE == 0 && month == now &&
                (GLO.W_VAC == 2 || GLO.W_VAC == 4 || VAC.ESTADO.clip() == "1"))
                SIGUE = 1;
        } else if (rule != "A1") {
            // A leave on a 31st counts from the 30th.
            VACF_Sal_RC = VAC.F_SAL_R.day_number();
            // A period closing on the 30th would miss a leave on the 31st, so VACF_Sal_RC moves
            // back one day for the test below. VAC.F_SAL_R keeps the real 31st, which DIASSIG
            // checks for.
            if (rt::day_of(VAC.F_SAL_R) == 31) {
                VACF_Sal_RC -= 1;
                if (debugging())
                    debug(" 2.0-.CONTROLA SALIDA 31 VAC:F_Sal_R " + date(VAC.F_SAL_R) +
                          " VACF_Sal_RC$ " + date(VACF_Sal_RC) + "  VAC:F_Reg_R " +
                          date(VAC.F_REG_R));
            }
            const rt::Date leave =
                rt::Date::from_day_number(static_cast<std::int32_t>(VACF_Sal_RC));
            SIGUE =
                inside(leave, GLO.F_I, GLO.F_F) || inside(VAC.F_REG_R, GLO.F_I, GLO.F_F) ? 1 : 0;
            if (debugging())
                debug(" 2-.SIGUE# " + num(SIGUE) + " VAC:F_Sal_R " + date(VAC.F_SAL_R) +
                      " VACF_Sal_RC$ " + date(VACF_Sal_RC) + "  VAC:F_Reg_R " + date(VAC.F_REG_R) +
                      " GLO:F_I " + date(GLO.F_I) + " GLO:F_F " + date(GLO.F_F) + " GLO:F_Sal_R " +
                      date(GLO.F_SAL_R) + " VAC:INDPER " + VAC.INDPER.clip());
            // A record with a payment period but no INDPER is marked so that it goes through the
            // payment tests. The mark is set in VAC's buffer and travels into the vector with the
            // record.
            if (by_payment && VAC.INDPER.blank() && !record_payment_period().empty())
                VAC.INDPER = "1";
            if (debugging())
                debug(" 2.1-.SIGUE# " + num(SIGUE) + " VAC:INDPER " + VAC.INDPER.clip() +
                      " Tbc:BscVac_vect " + rule +
                      " CLIP(VAC:ANOP) & CLIP(VAC:MESP) & CLIP(VAC:PRDP) " +
                      record_payment_period() + " clip(GLO:ANO) & clip(GLO:MES) & CLIP(GLO:PRD) " +
                      current_period() + " VAC:F_Sal_R " + date(VAC.F_SAL_R) + " GLO:F_F " +
                      date(GLO.F_F) + " SUMA# " + num(SUMA));
            if (!VAC.INDPER.blank()) {
                if (debugging())
                    debug(" 2.1.1-.VAC:INDPER " + VAC.INDPER.clip() + " SUMA# " + num(SUMA) +
                          " LOC:F_REG_Ro " + date(LOC.F_REG_RO));
                if (by_payment) {
                    // Paid in a month still to come: the record may stay in the vector, but SUMA 0
                    // marks it as not to be added.
                    if (month > now) {
                        SUMA = 0;
                    } else {
                        // Paid now, leaving after the period: the days before the leave.
                        if (VAC.F_SAL_R > GLO.F_F) {
                            // Admitted although its dates lie beyond the period, because the
                            // working days up to that leave have to be valued. DIASSIG checks for
                            // itself that the payment is of this very period.
                            SIGUE = 1;
                            DIASSIG();
                        }
                        // Paid in an earlier month: SUMA becomes 0 here and PAGO was already set
                        // to 0 above, while SIGUE is left as the dates decided.
                        if (month < now) SUMA = 0;
                    }
                    if (debugging()) debug(" 2.1.2-.SIGUE# " + num(SIGUE) + " SUMA# " + num(SUMA));
                } else if (rule == "T") {
                    if (debugging())
                        debug(" 2.1.3-. LiqContinuidad " + TBC.LIQCONTINUIDAD.clip() +
                              " FECHASAL " + date(FECHASAL) + " FECHAREG " + date(FECHAREG) +
                              " VAC:F_SAL_R " + date(VAC.F_SAL_R) + " VAC:F_REG_R " +
                              date(VAC.F_REG_R) + " GLO:FSalRealO " + date(FSALREALO));
                    // A record that does not continue the chain starts a new one.
                    if (continuity && (FECHASAL == 0 || VAC.F_SAL_R.day_number() != FECHAREG)) {
                        // A leave on the same day as the stored return, say both the 16th,
                        // continues the vacation and skips this block; a leave on the 17th opens a
                        // new chain with its own real leave. FECHASAL at 0 means no chain has been
                        // opened yet.
                        FECHAREAL = VAC.FSALR.day_number();
                        FECHASAL = VAC.F_SAL_R.day_number();
                        FECHAREG = VAC.F_REG_R.day_number();
                        FSALREALO = VAC.FSALR.day_number();
                        if (debugging())
                            debug(" 2.1.4-. LiqContinuidad " + TBC.LIQCONTINUIDAD.clip() +
                                  " FECHASAL " + date(FECHASAL) + " FECHAREG " + date(FECHAREG) +
                                  " GLO:FSalRealO " + date(FSALREALO) + " VAC:FSALR " +
                                  date(VAC.FSALR));
                    }
                }
            }
            if (debugging())
                debug(" 2.2-.SIGUE# " + num(SIGUE) + " VAC:INDPER " + VAC.INDPER.clip() +
                      " BscVac_vect " + rule + " VAC:ANOP " + VAC.ANOP.clip() + " VAC:MESP " +
                      VAC.MESP.clip() + " glO:ano " + GLO.ANO.clip() + " GLO:MES " +
                      GLO.MES.clip() + " VAC:FSALR " + date(VAC.FSALR));
            // From here on the record is admitted by date or payment, so rejected records cannot
            // alter the payment period and return kept below.
            if (SIGUE == 0) continue;
            // The real leave of the first admitted record is kept; later records find it filled
            // and leave it alone.
            if (by_payment && FSALREALO == 0) {
                FSALREALO = VAC.FSALR.day_number();
                if (debugging())
                    debug(" 2.2.2- CAMBIA GLO:FSalRealO " + date(FSALREALO) + " FECHAREAL " +
                          date(FECHAREAL) + " VAC:FSALR " + date(VAC.FSALR));
            }
            // Outside a vacation run a record without INDPER is treated as marked, so it must also
            // meet the payment conditions that follow.
            if (GLO.W_VAC == 0 && VAC.INDPER.blank()) VAC.INDPER = "1";
            if (!VAC.INDPER.blank()) {
                if (by_payment) {
                    // A new payment period: its first real leave and the days before it.
                    if (LOC.PERIODOP.clip() != record_payment_period()) {
                        // PERIODOP starts blank, so the first record with a payment period enters
                        // here. Further records of the same period skip this block and share its
                        // FECHAREAL.
                        FECHAREAL = VAC.FSALR.day_number();
                        FECHASAL = VAC.F_SAL_R.day_number();
                        LOC.PERIODOP = record_payment_period();
                        if (debugging())
                            debug(" 3.2 LOC:PERIODOP " + LOC.PERIODOP.clip() +
                                  " CLIP(VAC:ANOP) & CLIP(VAC:MESP) & CLIP(VAC:PRDP) " +
                                  record_payment_period() + " FECHAREAL " + date(FECHAREAL) +
                                  " LOC:F_REG_Ro " + date(LOC.F_REG_RO) + " FECHASAL " +
                                  date(FECHASAL));
                        // Called after FECHASAL is set, since it counts the days up to that date,
                        // and before F_REG_RO is updated, since it compares this leave with the
                        // previous record's return.
                        REVSALANT();
                        if (debugging())
                            debug(" 3.2.1. CAMBIA VAC:FSALR " + date(VAC.FSALR) + " FECHAREAL " +
                                  date(FECHAREAL) + " LOC:PERIODOP " + LOC.PERIODOP.clip() +
                                  " LOC:F_REG_Ro " + date(LOC.F_REG_RO));
                    }
                    // Kept for the next record: REVSALANT and DIASSIG use it to recognise a leave
                    // that follows directly on this return. Setting it earlier would compare the
                    // record with itself.
                    LOC.F_REG_RO = VAC.F_REG_R.day_number();
                    if (debugging())
                        debug(" 3.1.2. VAC:FSALR " + date(VAC.FSALR) + " FECHAREAL " +
                              date(FECHAREAL) + " LOC:PERIODOP " + LOC.PERIODOP.clip() +
                              " LOC:F_REG_Ro " + date(LOC.F_REG_RO));
                } else if (rule == "T" && continuity) {
                    // A change of payment period restarts the real leave here too, but under this
                    // rule the days before the leave are not valued.
                    if (LOC.PERIODOP.clip() != record_payment_period()) {
                        FECHAREAL = VAC.FSALR.day_number();
                        FECHASAL = VAC.F_SAL_R.day_number();
                        LOC.PERIODOP = record_payment_period();
                    }
                    if (debugging())
                        debug(" 3.1 LOC:PERIODOP " + LOC.PERIODOP.clip() +
                              " CLIP(VAC:ANOP) & CLIP(VAC:MESP) & CLIP(VAC:PRDP) " +
                              record_payment_period() + " FECHAREAL " + date(FECHAREAL) +
                              " LOC:F_REG_Ro " + date(LOC.F_REG_RO) + " FECHASAL " +
                              date(FECHASAL));
                } else {
                    // Only a record paid in the current month.
                    if (VAC.ANOP.clip() != GLO.ANO.clip()) SIGUE = 0;
                    // Year and month are checked separately, and either one being different is
                    // enough to drop the record. Rule "H" passes through this test as well when
                    // INDPER is filled.
                    if (VAC.MESP.clip() != GLO.MES.clip()) SIGUE = 0;
                }
            }
        }
        if (debugging())
            debug(" 4- ANTES DE CREARVECTORFECHAS SIGUE# " + num(SIGUE) + " VAC:INDPER " +
                  VAC.INDPER.clip() + " VAC:PERIODO  " + record_payment_period() +
                  " GLO:PERIODO  " + current_period() + " loc:peridoant " + num(LOC.PERIDOANT) +
                  " FECHAREAL " + date(FECHAREAL) + " VAC:FSALR " + date(VAC.FSALR));
        // A record without state is not a vacation taken.
        if (SIGUE == 1 && VAC.ESTADO.blank()) {
            SIGUE = 0;
            if (debugging())
                debug(" EN MOVER_VAC_VECT SIGUE# " + num(SIGUE) + " CICLIADO POR ESTADO");
        }
        if (SIGUE != 1) continue;
        LocqvacEntry& e = LOCQVAC.buffer;
        // The buffer is reused for each record, so it is emptied before being filled again.
        e = LocqvacEntry{};
        // The record's own real leave is saved now because the next step may overwrite VAC.FSALR
        // with the first leave of the group.
        e.REGREAL = VAC.FSALR;
        // The records of a chain or of a reviewed payment period carry its first real leave.
        if (by_payment && FECHAREAL > 0) VAC.FSALR = rt::Date::from_day_number(FECHAREAL);
        // The cast assigns just the VacRecord part of the entry, with the FSALR adjusted above.
        // The month and the two marks are written on top afterwards.
        static_cast<VacRecord&>(e) = VAC.record();
        // The month is that of the last vacation day: a return on 1 April gives 31 March and the
        // text "3", without a leading zero.
        e.MES = std::to_string(rt::month_of(VAC.F_REG_R - 1));
        e.SUMA = std::to_string(SUMA);
        e.PAGO = std::to_string(PAGO);
        LOCQVAC.add();
        if (debugging())
            debug(" 5- SIGUE# " + num(SIGUE) + " FECHAREAL " + date(FECHAREAL) + " VAC:FSALR " +
                  date(VAC.FSALR) + " SUMA# " + num(SUMA) + " PAGO# " + num(PAGO));
        // Runs while VAC and LOCQVAC still hold this record, before the loop reads the next one.
        CREARVECTORFECHAS();
    }
    if (debugging())
        debug(" --FIN MOVER_VAC_VECT RECORDS(LOCQVAC) " +
              num(static_cast<double>(LOCQVAC.records())));
}

// Values the working days between the period's start and a leave paid in another month. It works
// out how many days there are in W_DIASA, and CARGAR_CPR turns them into W_BasSalAnt. A positive
// W_BasSalAnt also serves as the sign that this was already done, so later records do not add a
// second amount.
void Lq67s::REVSALANT() {
    if (debugging())
        debug(" 3.1-.REVSALANT VAC:F_SAL_R " + date(VAC.F_SAL_R) + " GLO:F_I " + date(GLO.F_I) +
              " VAC:ANOP " + VAC.ANOP.clip() + " VAC:MESP " + VAC.MESP.clip() + " VAC:PRDP " +
              VAC.PRDP.clip() + " W_BasSalAnt$ " + num(W_BasSalAnt) + " GLO:ANO " + GLO.ANO.clip() +
              " GLO:MES " + GLO.MES.clip() + " GLO:PRD " + GLO.PRD.clip() + " FECHASAL " +
              date(FECHASAL) + " LOC:F_REG_Ro " + date(LOC.F_REG_RO));
    // Only once, for a leave after the period's start of a vacation paid in another month
    // that does not continue the previous record.
    if (GLO.F_I.day_number() >= FECHASAL || W_BasSalAnt > 0 ||
        VAC.F_SAL_R.day_number() == LOC.F_REG_RO || record_payment_period().empty() ||
        record_month() == current_month())
        return;
    // The leave day is not counted: a period from the 1st and a leave on the 11th give 10 days,
    // the 1st to the 10th.
    W_DIASA = FECHASAL - GLO.F_I.day_number();
    if (debugging())
        debug(" 3.2-.W_DIASA$-- " + num(W_DIASA) + " **VAC:ESTADO " + VAC.ESTADO.clip() +
              " FECHASAL " + date(FECHASAL) + " GLO:F_I " + date(GLO.F_I));
    if (W_DIASA <= 0) return;
    FchIniIBC = GLO.F_I.day_number();
    FchFinIBC = FECHASAL;
    W_VlrApeIbcMesA = 0;
    if (debugging())
        debug(" 3.2.1-.FchIniIBC$ " + date(FchIniIBC) + " FchFinIBC$ " + date(FchFinIBC) +
              " VAC:ESTADO " + VAC.ESTADO.clip());
    if (debugging()) debug(" 3.2.2-.W_VlrApeIbcMesA$ " + num(W_VlrApeIbcMesA));
    CARGAR_CPR();
    // After the valuation the range is left ending the day before the leave, so it covers exactly
    // the W_DIASA days: the 1st to the 10th in the case of a leave on the 11th.
    FchIniIBC = GLO.F_I.day_number();
    FchFinIBC = FECHASAL - 1;
}

// Reads the period in which the vacation was paid and prices W_DIASA at the ordinary hourly salary
// of that period. It uses the current VAC record for the key and needs W_DIASA set by REVSALANT.
// Nothing is valued unless that period began before the current one.
void Lq67s::CARGAR_CPR() {
    rt::OpenedHere cpr(CPR);
    // Taken before the buffer is cleared for the search. The restore at the end depends on it, so
    // a return added in between would leave another period in CPR for the rest of the run.
    CPRRECORD = CPR.snapshot();
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
    CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
    CPR.ANO = VAC.ANOP.clip();
    CPR.MES = VAC.MESP.clip();
    CPR.PERIODO = VAC.PRDP.clip();
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
    const std::string grouping = TBC.AGRUP_CPT_ORD.clip();
    if (debugging())
        debug(" INICIA CARGAR_CPR Fecha Inicial " + date(CPR.F_INI) + " Fecha Final " +
              date(CPR.F_FIN) + " GLO:F_I " + date(GLO.F_I) + " Agrup_Cpt_ORD " + grouping);
    if (CPR.F_INI < GLO.F_I) {
        // The ordinary salary of the payment period, by the hour, for the days before the
        // leave.
        Horas = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         CPR.F_INI, CPR.F_FIN, 1);
        // The same call with 0 gives the amount, where 1 gave the hours; both must cover the same
        // grouping and dates for the hourly value to hold.
        Valor = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         CPR.F_INI, CPR.F_FIN, 0);
        // Starts from the payroll type's current hours, which stay valid when there is no cut-off
        // date.
        TNMHRS_DIA = TNM.HRS_DIA;
        if (debugging())
            debug(" Horas$ " + num(Horas) + " Valor$ " + num(Valor) + " Fecha Inicial " +
                  date(CPR.F_INI) + " Fecha Final " + date(CPR.F_FIN) + " GLO:F_I " +
                  date(GLO.F_I) + " Agrup_Cpt_ORD " + grouping + " TNMHrs_Dia " + num(TNMHRS_DIA));
        // Periods up to the cut-off date had days of other hours.
        if (TBC.F_CORTE > 0) {
            // Without a positive setting, days up to the cut-off count 8 hours. The default is
            // written into TBC, so it stays there after this call.
            if (TBC.HRSDIACORTE <= 0) TBC.HRSDIACORTE = 8;
            // The period's last day decides, and the cut-off day itself still belongs to the old
            // hours.
            if (CPR.F_FIN.day_number() <= TBC.F_CORTE) TNMHRS_DIA = TBC.HRSDIACORTE;
        }
        if (debugging())
            debug(" TNMHrs_Dia " + num(TNMHRS_DIA) + " HrsDiaCorte " + num(TBC.HRSDIACORTE) +
                  " F_Corte " + num(TBC.F_CORTE) + " Fecha Final " + date(CPR.F_FIN) + " GLO:F_I " +
                  date(GLO.F_I) + " Agrup_Cpt_ORD " + grouping);
        const double day_hours = TNMHRS_DIA * Fact;
        // W_DIASA holds hours from here until it is divided back below. Ten days of 8 hours with
        // Fact 1 are 80; a salary of 2,400,000 for 240 hours is 10,000 an hour, so Valor becomes
        // 800,000. With no hours in the period the value is 0.
        W_DIASA *= day_hours;
        Valor = Horas > 0 ? Valor / Horas * W_DIASA : 0;
        Horas = W_DIASA;
        // Back from hours to days, using the same factor, so readers of W_DIASA find the 10 days
        // again.
        W_DIASA = ratio(W_DIASA, day_hours, "horas del dia por factor");
        // CONTINUA_2_LIQ adds this to the base under rule "C". If it is 0, REVSALANT may still try
        // with a later payment period.
        W_BasSalAnt = Valor;
        if (debugging())
            debug(" 3.3-. Horas$ " + num(Horas) + " Valor$ " + num(Valor) + " W_DIASA$ " +
                  num(W_DIASA) + " Fact$ " + num(Fact) + " W_BasSalAnt$ " + num(W_BasSalAnt) +
                  " TNMHrs_Dia " + num(TNMHRS_DIA) + " TNM:Hrs_Dia " + num(TNM.HRS_DIA) +
                  " AgrApeIBC " + TBC.AGRAPE.clip() + " W_VlrApeIbcMesA$ " + num(W_VlrApeIbcMesA));
    }
    // The run's current period record stays as it was.
    CPR.restore(CPRRECORD);
    if (debugging()) debug(" 3.4-.W_DIASA$ " + num(W_DIASA) + " W_BasSalAnt$ " + num(W_BasSalAnt));
}

// Values the working days between the end of the period and a later leave that was paid in this
// period. It fixes the range, lets REVISAR_APE_INE find the absences in it, and prices what is
// left in LOC.VLR_SAL_SIG. A positive value there stops a second calculation, and a leave on the
// previous record's return day has no days in between.
void Lq67s::DIASSIG() {
    if (debugging())
        debug(" DIASSIG LOC:VLR_SAL_SIG " + num(LOC.VLR_SAL_SIG) +
              " CLIP(VAC:ANOP) & CLIP(VAC:MESP) & CLIP(VAC:PRDP) " + record_payment_period() +
              " CLIP(GLO:ANO) & CLIP(GLO:MES) & CLIP(GLO:PRD) " + current_period() +
              " VAC:F_SAL_R " + date(VAC.F_SAL_R) + " GLO:F_F " + date(GLO.F_F) + " LOC:F_REG_Ro " +
              date(LOC.F_REG_RO));
    // Only once, for a vacation paid in this period that leaves after it.
    if (LOC.VLR_SAL_SIG > 0 || record_payment_period() != current_period() ||
        VAC.F_SAL_R <= GLO.F_F || VAC.F_SAL_R.day_number() == LOC.F_REG_RO)
        return;
    rt::Date next = GLO.F_F + 1;
    // A 31st is not counted as the first day: after a period ending on 30 March the count starts
    // on 1 April.
    if (rt::day_of(next) == 31) next += 1;
    // When an earlier vacation runs past the period's end, the count starts at its return, so that
    // its days are not paid as worked days. With no earlier record F_REG_RO is 0 and changes
    // nothing.
    if (next.day_number() < LOC.F_REG_RO) next = rt::Date::from_day_number(LOC.F_REG_RO);
    LOC.FSIG = next.day_number();
    if (debugging())
        debug(" LOC:FSIG " + date(LOC.FSIG) + " GLO:F_F " + date(GLO.F_F) + " LOC:F_REG_Ro " +
              date(LOC.F_REG_RO));
    // A leave on a 31st counts that day too.
    if (rt::day_of(VAC.F_SAL_R) == 31) {
        LOC.DIAS_SAL_SIG = VAC.F_SAL_R.day_number() - LOC.FSIG + 1;
        LOC.FINNOVEDAD = VAC.F_SAL_R.day_number();
    } else {
        // From 1 May to a leave on 11 May there are 10 days, ending on the 10th. For a leave on 31
        // May the branch above counts 31 days, ending on the 31st.
        LOC.DIAS_SAL_SIG = VAC.F_SAL_R.day_number() - LOC.FSIG;
        LOC.FINNOVEDAD = VAC.F_SAL_R.day_number() - 1;
    }
    // Together with FINNOVEDAD this is the range REVISAR_APE_INE reads, so both must be set before
    // that call.
    LOC.ININOVEDAD = LOC.FSIG;
    if (debugging())
        debug(" LOC:DIAS_SAL_SIG " + num(LOC.DIAS_SAL_SIG) + " LOC:ININOVEDAD " +
              date(LOC.ININOVEDAD));
    if (LOC.DIAS_SAL_SIG <= 0) return;
    REVISAR_APE_INE();
    // Ten days with 3 of absence or incapacity leave 7. If the absences exceed the days, the
    // result is brought up to 0 below, so the value cannot turn negative through them.
    if (wDiaNov > 0 && LOC.DIAS_SAL_SIG > 0) LOC.DIAS_SAL_SIG -= wDiaNov;
    if (wDiaInc > 0) LOC.DIAS_INC_SIG = wDiaInc;
    if (LOC.DIAS_SAL_SIG <= 0) LOC.DIAS_SAL_SIG = 0;
    if (debugging())
        debug(" wDiaNov$ " + num(wDiaNov) + " LOC:DIAS_SAL_SIG " + num(LOC.DIAS_SAL_SIG) +
              " wDiaInc$ " + num(wDiaInc) + " LOC:DIAS_INC_SIG " + num(LOC.DIAS_INC_SIG));
    // The days are paid at the current hourly salary: 7 days of 8 hours at 10,000 with Fact 1 give
    // 560,000.
    LOC.VLR_SAL_SIG = LOC.DIAS_SAL_SIG * TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
    if (debugging())
        debug(" LOC:FSIG " + date(LOC.FSIG) + " VAC:F_SAL_R " + date(VAC.F_SAL_R) +
              " LOC:DIAS_SAL_SIG " + num(LOC.DIAS_SAL_SIG) + " LOC:VLR_SAL_SIG " +
              num(LOC.VLR_SAL_SIG) + " wDiaNov$ " + num(wDiaNov));
}

// Adds up the absences and incapacities between ININOVEDAD and FINNOVEDAD and leaves the total in
// wDiaNov, in days, for DIASSIG to subtract.
void Lq67s::REVISAR_APE_INE() {
    // Zeroed before the rule is tested, so under rules other than "C" and "A" the caller subtracts
    // nothing instead of an earlier result.
    wDiaInc = 0;
    wHrsAus = 0;
    wDiaNov = 0;
    wDiaAus = 0;
    const std::string rule = up(TBC.BSCVAC_VECT.str());
    if (rule != "C" && rule != "A") return;
    const rt::Date from = rt::Date::from_day_number(LOC.ININOVEDAD);
    const rt::Date to = rt::Date::from_day_number(LOC.FINNOVEDAD);
    wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), from, to, "");
    wHrsAus = O_RSTAUS(EMP.EMPLEADO.str(), from, to, "", " ", " ");
    // Absences come in hours and incapacities in days, so the hours are converted before the sum:
    // 16 hours at 8 a day are 2 days, and with 1 day of incapacity wDiaNov is 3.
    wDiaAus = ratio(wHrsAus, TNM.HRS_DIA, "horas por dia");
    wDiaNov = wDiaAus + wDiaInc;
    if (debugging())
        debug(" REVISAR_APE LOC:ININOVEDAD " + date(from) + " LOC:FINNOVEDAD " + date(to) +
              " wDiaInc$ " + num(wDiaInc) + " wHrsAus$ " + num(wHrsAus) + " wDiaAus$ " +
              num(wDiaAus) + " wDiaNov$ " + num(wDiaNov));
}

}  // namespace contribution
