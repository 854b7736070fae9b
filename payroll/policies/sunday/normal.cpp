// Rest days in normal mode: the dates of the window whose day type the concept pays are
// collected, those the employee was absent on or that a standing-in novelty covers lose
// their hours, the weekly controls run, and the remaining hours are valued at the hourly
// salary of their date (or, in the labour mode, at the labour posted that day). The
// day-level routines here serve the other modes too.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/wdum.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

// The exception unwinds to LQ030, which swallows it after the stop has been shown. Callers
// therefore need no result check, and code after the call can assume that the statement was
// accepted.
void send_or_stop(rt::Table& table, const std::string& statement) {
    if (!table.send_sql(statement)) {
        short_stop();
        throw Stopped{};
    }
}

// A read loop ends in the same way at the last record and on an error; only the error code tells
// them apart, and running out of records is the normal end. Call it straight after the loop,
// because it looks at the current error code and not at a particular table.
void stop_when_read_failed() {
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        short_stop();
        throw Stopped{};
    }
}

namespace {

// Day numbers count so that multiples of 7 fall on Sunday: 14 is a Sunday, 15 a Monday.
bool is_sunday(rt::Date d) {
    return d.day_number() % 7 == 0;
}

// The employee's movement of the run's payroll type and class: the WHERE clause's start.
std::string employee_movement() {
    // The text ends in AND, so the caller has to append at least one more condition.
    return " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
           " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
           " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND ";
}

}  // namespace

// Works in four passes: collect the dates, cut their hours one day at a time, run the weekly
// controls, then add up value and hours. The mode comes from CONTROLSEMLAB, which must already be
// read. Blank and B are valued by hourly salary and L by posted labour; another mode goes through
// the weekly controls but adds nothing in the last loop.
void Lq030::CONTROL_NORMAL() {
    read_param(TBC.CONTROLSEM, "ControlSem");
    read_param(TBC.CONTROLSEMPDS, "ControlSemPdS");
    const std::string mode = up(TBC.CONTROLSEMLAB.str());
    FbscIni = FchIni;
    // The search also covers the week before the window.
    if (up_is(TBC.MANEJASEMANT.str(), "A")) FbscIni = FchIni - static_cast<std::int32_t>(DiasBcDom);
    FbscFin = FchFnl;
    read_param(TBC.MANEJAFCORTE, "ManejaFcorte");
    if (up_is(TBC.MANEJAFCORTE.str(), "S")) {
        read_param(TBC.DIAFCORTE, "DiaFcorte");
        // A missing or negative cutoff day becomes 25. The cutoff replaces the end of the window
        // within the same month and can move it either way: a window ending on the 30th is
        // searched up to the 25th, and so is one ending on the 15th.
        if (TBC.DIAFCORTE < 1) TBC.DIAFCORTE = 25;
        FbscFin = rt::make_date(rt::month_of(FchFnl), TBC.DIAFCORTE, rt::year_of(FchFnl));
    }
    Finiciclo = FbscIni;
    // PROCESO_LIQUIDA calls GRABARCPT when this ends above zero, so it must start clean.
    HRSNOLIQ = 0;
    const std::string letters = TBC.TIPOSDEDIAS.clip();
    auto& days = RUVAK::MOD.QDIAS;
    for (rt::Date d = FbscIni; d <= FbscFin; ++d) {
        // A date gets one entry for each letter it matches, so a letter repeated in TIPOSDEDIAS
        // would collect the same date twice.
        for (char letter : letters) {
            if (letter == ' ') continue;
            LOC.PTIPDIA = std::string(1, letter);
            // A commercial calendar has no day 31, except for the labour and plain modes.
            if (mode != "B" && mode != "L" && up_is(TBC.TIPCLD.str(), "C") && rt::day_of(d) == 31)
                continue;
            LOC.WTIPDIA = O_TOMTIP(d);
            if (debugging())
                debug("   DESPUES DE O_TomTip FbscIni$ " + trace_date(d) + " LOC:WTIPDIA " +
                      LOC.WTIPDIA.clip() + " LOC:PTIPDIA " + LOC.PTIPDIA.clip());
            if (up(LOC.WTIPDIA.str()) != up(LOC.PTIPDIA.str())) continue;
            if (up_is(TBC.MANEJASEMANT.str(), "A") && d < FchIni) {
                FCHPAGO = d;
                // BUSCAR_PAGO_MLQ only sets the flag and never clears it; without this, one paid
                // date would make the later ones look paid too.
                PAGADO = 0;
                BUSCAR_PAGO_MLQ();
                if (PAGADO == 1) continue;  // paid in an earlier period
            }
            QdiasEntry& q = days.buffer;
            q = QdiasEntry{};
            q.FECHA = d;
            q.WTIPDIA = LOC.WTIPDIA.str();
            // Each date starts with the full day's hours; the second pass takes them away where
            // needed.
            q.HRS = LOC.HRSDIA;
            q.IND_FEST = DNH.IND_FEST.str();
            // A matching date that is not a Sunday counts as a holiday, whatever the calendar flag
            // says.
            if (!up_is(q.IND_FEST.str(), "S") && !is_sunday(d)) q.IND_FEST = "S";
            q.VALOR = 0;
            days.add();
            // Counted before absences are looked at. With five dates collected and two losing
            // their hours below, DOMPRD ends at 5 while DOMPER rises by 2.
            ++DOMPRD;
            if (debugging())
                debug(" GRABAR QDIAS:Fecha " + trace_date(d) + " QDIAS:WTIPDIA " +
                      q.WTIPDIA.clip() + " QDIAS:HRS " + rt::num_text(q.HRS) + " QDIAS:IND_FEST " +
                      q.IND_FEST.clip());
        }
    }
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    read_param(TBC.GRAB_CPT, "Grab_Cpt");
    if (days.records() == 0) return;
    for (long i = 1; i <= days.records(); ++i) {
        days.get(i);
        SINP = up_is(TBC.CTLFANTG.str(), "N") ? 1 : 0;
        const std::int32_t day = days.buffer.FECHA.day_number();
        // Both bounds are the same day, so the absence and labour lookups see just this date.
        LOC.FINI = LOC.FFIN = day;
        LOC.DIASLAB = TBC.DIASLAB.clip();
        RESTARALL();
        LOC.FINI = LOC.FFINS = day;
        // Modes B and L do not look for substitutes, so it stays zero for them and the test below
        // leaves their hours alone.
        WWcadHoras = 0;
        if (mode == "L") {
            SUMARIZA_LABOR();
        } else if (mode != "B") {
            SUSTITUIR();
        }
        // A standing-in novelty covers the day.
        if (WWcadHoras > 0) days.buffer.HRS = 0;
        if (days.buffer.HRS == 0) ++DOMPER;
        days.put();
    }
    if (mode == "L") {
        // The variable is a percentage: 75 becomes 0.75, which is also the factor used when it is
        // zero or negative.
        TBC.FACTORFES = policy::number("FactorFes") / 100;
        if (!(TBC.FACTORFES > 0)) TBC.FACTORFES = 0.75;
    } else if (mode != "B") {
        // The weekly controls come after the loop so that they find absences and substitutions
        // already settled for the whole queue.
        CTROLSEM();
        CONTROLSEMPDS();
    }
    for (const QdiasEntry& q : days.entries()) {
        if (mode.empty() || mode == "B") {
            double hourly = SALHORA;
            // With a salary change in the period, days before it take the old hourly salary and
            // the day itself and later ones the new: for a change on the 16th, the 15th is still
            // at the old rate.
            if (GLO.W_F_CAMBIO > rt::Date{}) {
                hourly = q.FECHA < GLO.W_F_CAMBIO ? GLO.W_SALH_ANT : GLO.W_SALH_ACT;
            }
            GLO.W_VLR_LIQ += q.HRS * hourly;
            // Only the recorded hours are divided, not the value: 8 hours at 5000 with FCTHORA at
            // 2 add 40000 and 4 hours.
            GLO.W_HRS_LIQ += q.HRS / TBC.FCTHORA;
            if (debugging())
                debug(" Normal QDIAS:Fecha " + trace_date(q.FECHA) + " QDIAS:HRS " +
                      rt::num_text(q.HRS) + " salario hora " + rt::num_text(hourly));
        } else if (mode == "L") {
            // Labour of 60000 at a factor of 0.75 adds 45000; the hourly salary plays no part.
            GLO.W_VLR_LIQ += q.VALOR * TBC.FACTORFES;
            GLO.W_HRS_LIQ += q.HRS;
            if (debugging())
                debug(" Labor QDIAS:Fecha " + trace_date(q.FECHA) + " QDIAS:VALOR " +
                      rt::num_text(q.VALOR) + " QDIAS:HRS " + rt::num_text(q.HRS));
        }
    }
}

// Works on the current QDIAS buffer, so the caller must get the entry first and put it back
// afterwards. FINI, FFIN and DIASLAB in LOC are its inputs.
void Lq030::RESTARALL() {
    if (up_is(TBC.RESTARALL.str(), "N")) return;
    HrsLab = 0;
    // Days before the hire date count too.
    if (SINP == 1) LOC.DIASLAB = LOC.DIASLAB.clip() + "P";
    HrsLab = O_DIASLBNET(rt::Date::from_day_number(LOC.FINI), rt::Date::from_day_number(LOC.FFIN),
                         LOC.DIASLAB.clip(), TBC.DEBUG);
    QdiasEntry& q = RUVAK::MOD.QDIAS.buffer;
    // A partial absence reduces the rest day in proportion.
    if (TBC.DESCHORASAPE.clip() == "S" && HrsLab > 0 && HrsLab < 1) q.HRS = HrsLab * q.HRS;
    if (!(HrsLab > 0)) q.HRS = 0;
    if (debugging())
        debug(" DEFINITIVO HrsLab$ " + rt::num_text(HrsLab) + " QDIAS:HRS " + rt::num_text(q.HRS));
}

// The answer is left in WWcadHoras; CONTROL_NORMAL clears the day's hours when it is above zero. A
// blank grouping gives zero, meaning no substitute.
void Lq030::SUSTITUIR() {
    WWcadHoras = 0;
    read_param(TBC.AGRSUSTITUYE, "AgrSustituye");
    if (TBC.AGRSUSTITUYE.blank()) return;
    LOC.AGRUPACION = TBC.AGRSUSTITUYE.str();
    CARGA_CAD();
    WWcadHoras = LOC.HORASNVN;
    if (debugging()) debug(" HORAS POR SUSTITUCION " + rt::num_text(WWcadHoras));
}

void Lq030::CARGA_CAD() {
    // SUMA_NVN adds to this total once per concept of the grouping, so it has to start from zero
    // for each day.
    LOC.HORASNVN = 0;
    rt::OpenedHere cad(CAD);
    LOC.FILTRADO = "SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(LOC.AGRUPACION.str()) +
                   " ORDER BY CAD.CONCEPTO";
    send_or_stop(CAD, LOC.FILTRADO);
    while (CAD.next()) {
        if (!rt::clip(CAD.CONCEPTO.str()).empty()) SUMA_NVN();
    }
    stop_when_read_failed();
}

// Reads the concept, percentage and sign from the current CAD record, so it must be called inside
// the CAD loop. A novelty counts only with a blank OPERACION, positive hours and a date within
// FINI to FFINS, both ends included.
void Lq030::SUMA_NVN() {
    const std::string code = rt::clip(CAD.CONCEPTO.str());
    const rt::Date from = rt::Date::from_day_number(LOC.FINI);
    const rt::Date to = rt::Date::from_day_number(LOC.FFINS);
    for (const TabNEntry& n : GLO.TAB_N.entries()) {
        if (rt::clip(n.CONCEPTO.str()) != code || !rt::clip(n.OPERACION.str()).empty()) continue;
        if (!(n.HORAS > 0) || n.F_P_LIQ < from || n.F_P_LIQ > to) continue;
        // Eight hours at 50 percent weigh 4. Any sign other than plus subtracts, so opposite
        // concepts can cancel out and leave the rest day its hours.
        const double share = n.HORAS * CAD.PORCENT / 100;
        LOC.HORASNVN += rt::clip(CAD.SIGNO.str()) == "+" ? share : -share;
    }
}

void Lq030::BUSCAR_PAGO_MLQ() {
    rt::OpenedHere wdum(WDUM);
    LOC.FILTRADO = "SELECT SUM(MLQ.VALOR) FROM MLQ  WHERE " + employee_movement() +
                   " MLQ.F_LIQ = " + FNSQLFMT(FCHPAGO) + " AND " +
                   " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                   FNSQLFMT(TBC.AGRDOMTRAB.str()) + " )";
    if (debugging()) debug(" FILTRADO BUSCAR_PAGO_MLQ " + LOC.FILTRADO);
    send_or_stop(WDUM, LOC.FILTRADO);
    if (WDUM.next()) {
        VLRPAGO = rt::to_number(WDUM.C1.clip());
        // A SUM without GROUP BY returns a row even when nothing matches, so the amount decides
        // and not the row. Movements that net to zero count as unpaid.
        if (VLRPAGO > 0) PAGADO = 1;
    }
    stop_when_read_failed();
}

void Lq030::SUMARIZA_LABOR() {
    rt::OpenedHere mlq(MLQ);
    LOC.FILTRADO = "SELECT * FROM MLQ  WHERE " + employee_movement() + " MLQ.F_LIQ BETWEEN " +
                   FNSQLFMT(rt::Date::from_day_number(LOC.FINI)) + " AND " +
                   FNSQLFMT(rt::Date::from_day_number(LOC.FFIN)) + " AND " +
                   " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                   FNSQLFMT(TBC.AGRUPLABOR.str()) + " ) " + " ORDER BY MLQ.VALOR DESC";
    if (debugging()) debug(" FILTRADO SUMARIZA_LABOR " + LOC.FILTRADO);
    send_or_stop(MLQ, LOC.FILTRADO);
    double labour = 0;
    while (MLQ.next()) labour += MLQ.VALOR;
    stop_when_read_failed();
    QdiasEntry& q = RUVAK::MOD.QDIAS.buffer;
    q.VALOR = labour;
    // A day without posted labour earns no rest pay; its zero hours then make CONTROL_NORMAL count
    // it in DOMPER.
    if (!(labour > 0)) q.HRS = 0;
}

}  // namespace sunday_rest
