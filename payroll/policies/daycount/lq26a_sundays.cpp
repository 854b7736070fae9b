// The day-count allowance's Sunday control: the Sundays of the counted range that are not
// holidays and that the employee did not miss anyway are lost (one day less each) when the
// working days before them fall short of the week's control hours.
#include <cmath>
#include <string>

#include "common/daytypes.h"
#include "common/trace.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_sundays(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_sundays(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

// The Sundays are gathered first, then those already missed get 0 hours, and CTROLSEMPDS weighs
// only the entries still above 0. With no Sundays in the range DOMREST stays as it was.
void Lq26a::POR_DIAS_DOM() {
    TBC_.DIASLABDOM = concept_value(var("diasLabDom"));
    TBC_.TIPDIADOM = concept_value(var("TipDiaDom"));
    if (TBC_.TIPDIADOM.blank()) TBC_.TIPDIADOM = "D";
    if (TBC_.DIASLABDOM.blank()) TBC_.DIASLABDOM = "NDT";
    CARGAR_DOM();
    if (debugging())
        debug(" LQ26A POR_DIAS_DOM TipDiaDom " + TBC_.TIPDIADOM.clip() + " diasLabDom " +
              TBC_.DIASLABDOM.clip() + " domingos " +
              num_lq26a_sundays(static_cast<double>(QDOM.records())));
    if (QDOM.records() == 0) return;
    // A Sunday the employee missed anyway is not lost.
    for (long nd = 1; nd <= QDOM.records(); ++nd) {
        QdomEntry& e = QDOM.entry(nd);
        if (e.IND_FEST.str() == "S") continue;
        FINI = FFIN = e.FECHA;
        DIASLAB_DOM = TBC_.DIASLABDOM.clip();
        RESTARALL();
        if (HrsLab <= 0) e.HRS = 0;
    }
    // Must come after the loop above, since it overwrites TBC_.DIASLABDOM when the code is not a
    // number above 0, and the check of missed Sundays needs the code as given.
    CTROLSEMPDS();
    if (debugging()) debug(" DOMINGOS A RESTAR AL FINAL " + num_lq26a_sundays(DOMREST));
}

// Rebuilds QDOM from nothing over f_ini to f_fin, both ends included. Each character of TipDiaDom
// is a day type of its own, so DF accepts days of type D or F, and a letter given twice enters the
// same Sunday twice.
void Lq26a::CARGAR_DOM() {
    QDOM.free();
    const std::string types = rt::clip(TBC_.TIPDIADOM.str());
    for (rt::Date d = f_ini; d <= f_fin; ++d) {
        for (const char c : types) {
            if (c == ' ') continue;
            const std::string type = O_TOMTIP(d);
            if (debugging()) debug(" LQ26A CARGAR_DOM " + trace_date(d) + " tipo " + type);
            if (up_lq26a_sundays(type) != up_lq26a_sundays(std::string(1, c)) ||
                DNH.IND_FEST.str() == "S")
                continue;
            if (d.day_number() % 7 != 0) continue;  // not a Sunday
            QDOM.buffer = QdomEntry{};
            QDOM.buffer.FECHA = d;
            QDOM.buffer.WTIPDIA = type;
            QDOM.buffer.HRS = HRSDIA;
            QDOM.buffer.IND_FEST = "N";
            QDOM.add();
            if (debugging()) debug(" LQ26A CARGAR_DOM domingo " + trace_date(d));
        }
    }
}

void Lq26a::RESTARALL() {
    HrsLab = O_DIASLBNET(FINI, FFIN, DIASLAB_DOM, TBC_.DEBUG);
}

void Lq26a::CTROLSEMPDS() {
    // The control hours follow Fact and lose their fraction: 47 at a Fact of 0.5 gives 23.5, kept
    // as 23. A result under 1 falls back to 48.
    TBC_.HORASCTL = static_cast<std::int32_t>(std::trunc(concept_number(var("HorasCtl")) * Fact));
    if (TBC_.HORASCTL < 1) TBC_.HORASCTL = 48;
    TBC_.DIASHABSEM = static_cast<std::int32_t>(rt::to_whole(concept_number(var("DiashabSem"))));
    if (TBC_.DIASHABSEM < 1) TBC_.DIASHABSEM = 6;
    TBC_.DIASSEM = static_cast<std::int32_t>(rt::to_whole(concept_number(var("DiasSem"))));
    if (TBC_.DIASSEM < 1) TBC_.DIASSEM = 7;
    // A code of letters reads as 0: the week is checked under "NDA".
    if (rt::to_number(TBC_.DIASLABDOM.clip()) <= 0) TBC_.DIASLABDOM = "NDA";
    for (long nd = 1; nd <= QDOM.records(); ++nd) {
        const QdomEntry& e = QDOM.entry(nd);
        if (e.HRS <= 0) continue;
        // Reset for each Sunday, as only a week that starts before the hire date sets it: a start
        // on the 8th and hire on the 10th add 2 days.
        DIASING = 0;
        // With DiashabSem at 6, a Sunday on the 14th gives FINI the 8th and FFIN the 13th, so the
        // Sunday itself is left out. FFINS only feeds the debug line here.
        FINI = e.FECHA - TBC_.DIASHABSEM;
        FFIN = FINI + TBC_.DIASHABSEM - 1;
        FFINS = FINI + TBC_.DIASSEM - 1;
        DIASLAB_DOM = TBC_.DIASLABDOM.clip();
        // Days before hire count as worked.
        if (FINI < EMP.F_ANTIGUEDAD) DIASING = static_cast<double>(EMP.F_ANTIGUEDAD - FINI);
        RESTARALL();
        // HrsLab comes back from RESTARALL in days and is turned into hours here. With HRSDIA 8,
        // six days give 48 and a control of 48 keeps the Sunday, while five give 40 and lose it.
        HrsLab = (HrsLab + DIASING) * HRSDIA;
        if (TBC_.HORASCTL > HrsLab) DOMREST += 1;
        if (debugging())
            debug(" LQ26A CTROLSEMPDS " + trace_date(FINI) + " " + trace_date(FFIN) + " semana " +
                  trace_date(FFINS) + " antes de ingreso " + num_lq26a_sundays(DIASING) +
                  " horas " + num_lq26a_sundays(HrsLab) + " control " +
                  num_lq26a_sundays(TBC_.HORASCTL) + " domingos " + num_lq26a_sundays(DOMREST));
    }
}

}  // namespace daycount_allowance
