// Piece-work Sunday rest: each Sunday of the window is paid at the average daily labour of
// the week before it, split over the cost centres in which the labour was done; a Sunday
// actually worked is first paid its own labour times a factor under its own concept, and
// that payment enters the week's average.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

// Fills QDIAS with one full-length rest entry per Sunday of QDOMINGO that falls inside FchIni to
// FchFnl. With MANEJASEMANT "A" the lower bound moves back DiasBcDom days, so Sundays left unpaid
// before the window are picked up too. It must run before CARGAR_LABOR, which overwrites FchIni
// and FchFnl.
void Lq030::BUSCAR_DOMINGOS() {
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    const bool week_before = up_is(TBC.MANEJASEMANT.str(), "A");
    // With FchIni on day 16 and DiasBcDom 6, Sundays from day 10 on are considered.
    const rt::Date from = week_before ? FchIni - static_cast<std::int32_t>(DiasBcDom) : FchIni;
    auto& days = RUVAK::MOD.QDIAS;
    for (const QdomingoEntry& s : RUVAK::MOD.QDOMINGO.entries()) {
        const rt::Date sunday = s.FDOMINGO;
        if (sunday < from || sunday > FchFnl) continue;
        if (week_before && sunday < FchIni) {
            FCHPAGO = sunday;
            // Cleared for each Sunday because the test below reads it after the search; a 1 kept
            // from an earlier Sunday would drop this one.
            PAGADO = 0;
            BUSCAR_PAGO_MLQ();
            if (PAGADO == 1) continue;  // paid in an earlier period
        }
        days.buffer = QdiasEntry{};
        days.buffer.FECHA = sunday;
        days.buffer.WTIPDIA = "D";
        days.buffer.HRS = LOC.HRSDIA;
        // "N" makes the entry an ordinary Sunday for the weekly control, which leaves entries
        // marked "S" alone.
        days.buffer.IND_FEST = "N";
        days.add();
    }
}

// Decides and records each collected Sunday in up to two passes of CARGAR_LABOR: first the labour
// of the Sunday itself, when CPTDOMTRAB names a concept for it, then the week before. The first
// pass leaves its payment in Valordom and its labour in Basedom, and the second adds both to the
// average, so the order cannot be swapped.
void Lq030::CONTROL_LABOR() {
    auto& days = RUVAK::MOD.QDIAS;
    if (days.records() == 0) return;
    LOC.TBCCONCEPTO = concept_code();
    const std::string mode = up(TBC.CONTROLSEMLAB.str());
    if (mode.empty() || mode == "N") return;
    read_param(TBC.TUMDOMAPE, "TumDomAPE");
    read_param(TBC.CONTARLABOR, "ContarLabor");
    if (TBC.AGRUPLABOR.blank()) return;
    for (long i = 1; i <= days.records(); ++i) {
        days.get(i);
        if (!(days.buffer.HRS > 0)) continue;
        const rt::Date sunday = days.buffer.FECHA;
        LOC.FINI = LOC.FFIN = sunday.day_number();
        LOC.DIASLAB = TBC.DIASLAB.clip();
        // The range is the single Sunday here, and put stores the hours left in the buffer, which
        // the next test reads.
        RESTARALL();
        days.put();
        // Absent on the Sunday, or a date the count does not take as a Sunday.
        if (!(days.buffer.HRS > 0) || sunday.day_number() % 7 != 0) continue;
        // These three carry the worked Sunday into the week's average, so they restart here;
        // otherwise one Sunday's payment would raise the next one's rest.
        Basedom = 0;
        Valordom = 0;
        DiaDom = 0;
        if (!TBC.CPTDOMTRAB.blank()) {
            // The worked Sunday under its own concept.
            GLO.TAB_C.buffer.CONCEPTO = TBC.CPTDOMTRAB.str();
            verificadom = 1;
            LOC.FINI = LOC.FFIN = sunday.day_number();
            CARGAR_LABOR();
            // The policy's own concept goes back into the shared TAB_C buffer before the second
            // pass, so that the rest is not recorded under the worked-Sunday concept.
            GLO.TAB_C.buffer.CONCEPTO = LOC.TBCCONCEPTO.str();
            if (Valordom > 0) DiaDom = 1;
        }
        DIASING = 0;
        // With DIASHABSEM 6 and DIASSEM 7, Sunday 700 gives FINI 694, FFIN 699 and FFINS 700:
        // labour is read up to Saturday, while absences are searched through the Sunday.
        LOC.FINI = sunday.day_number() - TBC.DIASHABSEM;
        LOC.FFIN = LOC.FINI + TBC.DIASHABSEM - 1;
        LOC.FFINS = LOC.FINI + TBC.DIASSEM - 1;
        if (up_is(TBC.TUMDOMAPE.str(), "S")) {
            BUSCARAPE();
            if (DiasAPE > 0) {
                // The rest is lost; a worked Sunday stays paid.
                days.get(i);
                days.buffer.HRS = 0;
                days.put();
                continue;
            }
        }
        verificadom = 0;
        CARGAR_LABOR();
    }
}

void Lq030::CARGAR_LABOR() {
    QLAB.free();
    QDIA.free();
    TOTALNOM = 0;
    const rt::Date sunday = RUVAK::MOD.QDIAS.buffer.FECHA;
    LOC.FILTRADO = "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
                   " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
                   " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                   " MLQ.F_LIQ BETWEEN " + FNSQLFMT(rt::Date::from_day_number(LOC.FINI)) + " AND " +
                   FNSQLFMT(rt::Date::from_day_number(LOC.FFIN)) + " AND " +
                   " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                   FNSQLFMT(TBC.AGRUPLABOR.str()) + " ) " + " ORDER BY MLQ.VALOR DESC";
    if (debugging()) debug("FILTRADO CARGAR_LABOR " + LOC.FILTRADO);
    {
        // The block closes this read of MLQ before O_GRABMVTO opens the table again to write; the
        // rows are summed in queues first for that reason.
        rt::OpenedHere mlq(MLQ);
        send_or_stop(MLQ, LOC.FILTRADO);
        while (MLQ.next()) {
            const std::int32_t day = MLQ.F_LIQ.date.day_number();
            // One entry per date, so that several rows of the same day count as one day in the
            // divisor.
            if (QDIA.get_first([day](const QdiaEntry& e) { return e.FECHA == day; })) {
                QDIA.buffer.VALOR += MLQ.VALOR;
                QDIA.put();
            } else {
                QDIA.buffer = QdiaEntry{day, MLQ.VALOR};
                QDIA.add();
            }
            const std::string centre = MLQ.CCOSTO.clip();
            if (QLAB.get_first(
                    [&centre](const QlabEntry& e) { return e.CCOSTO.str() == centre; })) {
                QLAB.buffer.VALOR += MLQ.VALOR;
                QLAB.put();
            } else {
                QLAB.buffer = QlabEntry{};
                QLAB.buffer.FECHA = sunday.day_number();
                QLAB.buffer.CCOSTO = centre;
                QLAB.buffer.VALOR = MLQ.VALOR;
                // Keyed by cost centre: one line per centre in that order.
                QLAB.add_sorted([](const QlabEntry& a, const QlabEntry& b) {
                    return a.CCOSTO.str() < b.CCOSTO.str();
                });
            }
            TOTALNOM += MLQ.VALOR;
            if (debugging())
                debug(" MLQ:CONCEPTO " + MLQ.CONCEPTO.clip() + " MLQ:VALOR " +
                      rt::num_text(MLQ.VALOR) + " LOC:TOTALNOM " + rt::num_text(TOTALNOM));
        }
        // The loop also ends when a read fails; without this check the average would be taken over
        // part of the labour.
        stop_when_read_failed();
    }
    NRODIAS = static_cast<double>(QDIA.records());
    FchIni = rt::Date::from_day_number(LOC.FINI);
    FchFnl = rt::Date::from_day_number(LOC.FFIN);
    if (debugging()) debug(" dias en mlq LOC:NRODIAS " + rt::num_text(NRODIAS));
    if (verificadom == 0 && up_is(TBC.CONTARLABOR.str(), "S")) {
        // Labour on every working day of the week; a holiday does not count against it.
        double working = 0;
        // O_TOMTIP is called for the DNH record it leaves loaded, not for its result. Six days
        // with one holiday give 5, so labour on 4 dates pays no rest and labour on 5 does. A
        // worked Sunday already recorded by the first pass stays.
        for (std::int32_t d = LOC.FINI; d <= LOC.FFIN; ++d) {
            O_TOMTIP(rt::Date::from_day_number(d));
            if (!up_is(DNH.IND_FEST.str(), "S")) working += 1;
        }
        if (debugging()) debug(" dias Reales " + rt::num_text(working));
        if (working > NRODIAS) {
            trace_line(" El domingo QDIAS:Fecha " + trace_date(sunday) + " No se paga por dias ");
            return;
        }
    }
    if (debugging()) debug(" antes de sumar LOC:VALORDOM " + rt::num_text(TOTALNOM));
    // In the first pass Valordom and Basedom are still 0. In the second, week labour of 600 with a
    // Sunday of 100 at factor 0.5 gives 50 + 100 + 600 = 750.
    TOTALNOM = Valordom + Basedom + TOTALNOM;
    if (debugging()) debug(" despues de sumar LOC:VALORDOM " + rt::num_text(TOTALNOM));
    DISTRIBUYE_DOMTRABAJADO();
    // No cost centre: no labour in the week, nothing to record.
    if (QLAB.records() == 0) return;
    if (TOTALNOM == 0) {
        // Labour of opposite signs adding up to 0 leaves no proportion: nothing is recorded.
        trace_line("LQ030 CARGAR_LABOR LOC:TOTALNOM 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " Concepto " + rt::clip(concept_code()) + " domingo " + trace_date(sunday) +
                   ": no se graba");
        return;
    }
    // A paid worked Sunday adds its day to the divisor as its money was added to the total: 750
    // over 7 days is 107.14.
    NRODIAS += DiaDom;
    VALORDOM = NRODIAS > 0 ? TOTALNOM / NRODIAS : 0;
    if (verificadom == 1) Basedom = TOTALNOM;
    for (long i = 1; i <= QLAB.records(); ++i) {
        QLAB.get(i);
        GLO.W_CCOSTO = QLAB.buffer.CCOSTO.str();
        GLO.W_VLR_LIQ = QLAB.buffer.VALOR / TOTALNOM * VALORDOM;
        if (verificadom == 1) {
            GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * TBC.FACTORDOMTRAB;
            // Summed before O_GRABMVTO rounds W_VLR_LIQ in place, so the week's average receives
            // the unrounded payment.
            Valordom += GLO.W_VLR_LIQ;
        }
        GLO.W_HRS_LIQ = 0;
        if (debugging())
            debug(" Glo:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) + " centro " +
                  QLAB.buffer.CCOSTO.clip());
        // The writer takes date and cost centre from the QLAB buffer, so the get at the top of the
        // loop must come first. The row is dated on the Sunday, not on the days of the labour.
        O_GRABMVTO();
    }
}

// Spreads the worked Sunday's payment and labour in equal parts over the week's cost centres, so
// that their values again add up to TOTALNOM and the shares to the whole rest. It acts in the
// second pass only, and only with CONTARLABOR "S".
void Lq030::DISTRIBUYE_DOMTRABAJADO() {
    if (verificadom != 0 || !up_is(TBC.CONTARLABOR.str(), "S")) return;
    ccostoslabor = static_cast<double>(QLAB.records());
    if (!(ccostoslabor > 0)) return;
    if (debugging())
        debug(" distribuye labor " + rt::num_text((Valordom + Basedom) / ccostoslabor));
    for (long i = 1; i <= QLAB.records(); ++i) {
        QLAB.get(i);
        // With Valordom 50, Basedom 100 and two centres, each gains 75: 400 and 200 become 475 and
        // 275, which add up to 750.
        QLAB.buffer.VALOR += (Valordom + Basedom) / ccostoslabor;
        QLAB.put();
    }
}

}  // namespace sunday_rest
