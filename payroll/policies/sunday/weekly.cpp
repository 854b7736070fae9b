// The weekly attendance control: a Sunday rest is earned by the week before it. The
// control by calendar weeks of the period and the control around each collected Sunday
// look at the week's worked hours (or its absences) and keep, prorate or lose its
// ordinary Sundays; holidays and other rest days are never touched here.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

namespace {

rt::Date day(std::int32_t n) {
    return rt::Date::from_day_number(n);
}

// An ordinary Sunday of the week being examined: neither a holiday nor another rest day.
bool ordinary_in_week(const QdiasEntry& q, std::int32_t first, std::int32_t last) {
    const std::int32_t d = q.FECHA.day_number();
    return !up_is(q.IND_FEST.str(), "S") && d >= first && d <= last;
}

}  // namespace

// Judges one week for both controls, which must first set LOC.FINI, LOC.FFIN, LOC.FFINS,
// LOC.DIASLAB and DIASING. With TUMDOMAPE "S" an absence loses the Sunday and a week without one
// may still be prorated; otherwise the worked hours are held against HORASCTL and the Sunday is
// kept or lost whole.
void Lq030::week_outcome() {
    if (up_is(TBC.TUMDOMAPE.str(), "S")) {
        // Absences in the week decide the Sunday.
        BUSCARAPE();
        if (!(DiasAPE > 0)) {
            PROPORSEM();
        } else {
            BUSCARSD();
        }
        return;
    }
    RESTARALL();
    SUSTITUIR();
    // HrsLab goes in as days and comes out as hours: 5 days plus 1 credited in DIASING, at 8 hours
    // and with no WWcadHoras, give 48.
    HrsLab = (HrsLab + DIASING) * LOC.HRSDIA + WWcadHoras;
    HrsLab_r = HrsLab;
    // Rounded before the comparison so that a tiny binary remainder cannot cost a Sunday. Hours
    // equal to HORASCTL keep it.
    HrsLab = rt::round_to(HrsLab, 0.01);
    if (debugging())
        debug(" HrsLab$ " + rt::num_text(HrsLab) + " Tbc:HorasCtl " + rt::num_text(TBC.HORASCTL) +
              " semana " + trace_date(day(LOC.FINI)) + " - " + trace_date(day(LOC.FFINS)));
    if (TBC.HORASCTL > HrsLab) BUSCARSD();
}

// Cuts the period into blocks of DIASSEM days counted from F_INICIAL, whatever weekday that is,
// and judges each. The days left after the last whole block are not examined: 30 days in weeks of
// 7 give 4 blocks, which end on day 28.
void Lq030::CTROLSEM() {
    const std::string control = up(TBC.CONTROLSEM.str());
    if (control.empty() || control == "N") return;
    TBC.HORASCTL = static_cast<std::int32_t>(rt::to_whole(policy::number("HorasCtl") * FCTJOR));
    read_param(TBC.TUMDOMAPE, "TumDomAPE");
    read_param(TBC.PROPORSEM, "ProporSem");
    LOC.NROSEM = static_cast<double>(TNM.DIAS_P) / TBC.DIASSEM;
    if (debugging())
        debug(" Dias Semana " + rt::num_text(TBC.DIASSEM) + " Nro de Semanas a Controlar " +
              rt::num_text(LOC.NROSEM));
    const std::string ordinary = up(VSY.CLASE_DIA.str());
    const auto weeks = static_cast<std::int32_t>(rt::to_whole(LOC.NROSEM));
    for (std::int32_t k = 1; k <= weeks; ++k) {
        LOC.FINI = GLO.F_INICIAL.day_number() + (k - 1) * TBC.DIASSEM;
        LOC.FFIN = LOC.FINI + TBC.DIASHABSEM - 1;
        LOC.FFINS = LOC.FINI + TBC.DIASSEM - 1;
        NOHABIL = up(O_TOMTIP(day(LOC.FINI))) != ordinary ? 1 : 0;
        const std::int32_t hired = EMP.F_ANTIGUEDAD.day_number();
        // A week begun before the hire date starts on that date, or one day earlier when its first
        // day is not an ordinary working day: for the week 700 to 706 and a hire on 703, FINI
        // becomes 703 or 702. A hire after FFINS leaves an empty range, in which no Sunday
        // matches.
        if (LOC.FINI < hired) {
            LOC.FINI = hired;
            if (NOHABIL == 1 && hired < LOC.FFINS) LOC.FINI -= 1;
        }
        SINP = 1;
        LOC.DIASLAB = TBC.DIASLABH.clip();
        DIASING = 0;
        week_outcome();
    }
}

// Judges each collected Sunday that still has hours by the DIASHABSEM days before it, so the weeks
// follow the Sundays and may begin before the period.
void Lq030::CONTROLSEMPDS() {
    const std::string control = up(TBC.CONTROLSEMPDS.str());
    if (control.empty() || control == "N") return;
    read_param(TBC.DIASHABSEMA, "DiasHabSemA");
    TBC.HORASCTL = static_cast<std::int32_t>(rt::to_whole(policy::number("HorasCtl") * FCTJOR));
    read_param(TBC.TUMDOMAPE, "TumDomAPE");
    read_param(TBC.PROPORSEM, "ProporSem");
    read_param(TBC.CTROLING, "CtrolIng");
    // Without a positive control figure the week must reach 48 hours scaled by FCTJOR; a factor of
    // 0.5 asks for 24.
    if (TBC.HORASCTL <= 0) TBC.HORASCTL = static_cast<std::int32_t>(rt::to_whole(FCTJOR * 48));
    if (TBC.CTROLING.blank()) TBC.CTROLING = "S";
    auto& days = RUVAK::MOD.QDIAS;
    for (ND = 1; ND <= days.records(); ++ND) {
        // BUSCARSD and PROPORSEM move the QDIAS buffer while they search, so the entry is fetched
        // anew on each turn and its date is copied out.
        days.get(ND);
        const rt::Date sunday = days.buffer.FECHA;
        if (!(days.buffer.HRS > 0) || sunday.day_number() % 7 != 0) continue;
        if (debugging()) debug(" ControlSemPdS QDIAS:Fecha " + trace_date(sunday));
        DIASING = 0;
        LOC.FINI = sunday.day_number() - TBC.DIASHABSEM;
        LOC.FFIN = LOC.FINI + TBC.DIASHABSEM - 1;
        LOC.FFINS = LOC.FINI + TBC.DIASSEM - 1;
        // The days before the hire date count as worked.
        if (!up_is(TBC.CTROLING.str(), "S") || VERANT == 1) {
            if (EMP.F_ANTIGUEDAD.day_number() > LOC.FINI)
                DIASING = EMP.F_ANTIGUEDAD.day_number() - LOC.FINI;
        }
        if (up_is(TBC.MANEJASEMANT.str(), "S") && TBC.DIASHABSEMA > 0) {
            // Only the end of the worked days changes: with DIASHABSEMA 5 and FINI 694 it is 698,
            // while FFINS still reaches the Sunday.
            LOC.FFIN = LOC.FINI + TBC.DIASHABSEMA - 1;
            LOC.FFINS = LOC.FINI + TBC.DIASSEM - 1;
        }
        LOC.DIASLAB = TBC.DIASLABH.clip();
        week_outcome();
    }
}

// Takes the hours from the ordinary Sundays between LOC.FINI and LOC.FFINS, unless TUMBARSD is
// "N".
void Lq030::BUSCARSD() {
    read_param(TBC.TUMBARSD, "TumbarSD");
    if (up_is(TBC.TUMBARSD.str(), "N")) return;
    auto& days = RUVAK::MOD.QDIAS;
    for (long i = 1; i <= days.records(); ++i) {
        days.get(i);
        if (!ordinary_in_week(days.buffer, LOC.FINI, LOC.FFINS)) continue;
        // Adds a full day whatever hours the entry holds; GRABARCPT later records the total under
        // GRAB_CPT. Two lost Sundays of 8 hours make 16.
        HRSNOLIQ += LOC.HRSDIA;
        // With "GrabaValorDedDom" the Sunday stays paid and its hours are recorded as lost.
        if (TBC.GRABAVALORDEDDOM.clip() != "S") days.buffer.HRS = 0;
        days.put();
        if (debugging())
            debug("BuscarSD Put Horas en cero para  qdias:fecha " + trace_date(days.buffer.FECHA));
    }
}

// Scales the week's ordinary Sundays by worked hours over ordinary hours. With 5 days worked out
// of 6, at 8 hours each, a Sunday of 8 hours keeps 40 / 48 * 8 = 6.67.
void Lq030::PROPORSEM() {
    if (!up_is(TBC.PROPORSEM.str(), "S")) return;
    RESTARALL();
    W_BASEH = (HrsLab + DIASING) * LOC.HRSDIA;
    W_BASEH_r = W_BASEH;
    W_BASEH = rt::round_to(W_BASEH, 0.01);
    FI_NOR = LOC.FINI;
    FF_NOR = LOC.FFINS;
    // NORMALES adds to wTtlDia without clearing it, so a count from an earlier week would enlarge
    // the divisor.
    wTtlDia = 0;
    NORMALES();
    ORDPRD = rt::round_to(wTtlDia * TNM.HRS_DIA, 0.01);
    if (ORDPRD == 0) {
        // No ordinary working day in the week: its Sundays keep their hours.
        trace_line("LQ030 PROPORSEM LOC:ORDPRD 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " Concepto " + rt::clip(concept_code()) + ": el domingo conserva sus horas");
        return;
    }
    auto& days = RUVAK::MOD.QDIAS;
    for (long i = 1; i <= days.records(); ++i) {
        days.get(i);
        if (!ordinary_in_week(days.buffer, LOC.FINI, LOC.FFINS)) continue;
        days.buffer.HRS = W_BASEH / ORDPRD * days.buffer.HRS;
        days.put();
        if (debugging())
            debug(" PROPORSEM Horas a Pagar por proporcion qdias:hrs " +
                  rt::num_text(days.buffer.HRS));
    }
}

// Leaves in DiasAPE the absences from LOC.FINI to LOC.FFINS, the Sunday included. A blank AGRUPAPE
// gives 0, which callers take as a week without absences. CONTROL_LABOR uses it too.
void Lq030::BUSCARAPE() {
    DiasAPE = 0;
    read_param(TBC.AGRUPAPE, "AgrupAPE");
    if (TBC.AGRUPAPE.blank()) return;
    DiasAPE = O_AUSEBAS(TBC.AGRUPAPE.str(), day(LOC.FINI), day(LOC.FFINS));
}

}  // namespace sunday_rest
