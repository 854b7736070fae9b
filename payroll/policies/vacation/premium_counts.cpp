// What the vacation policy counts for the vacation premium policy while it selects the
// records: the days and records that give the premium, the additional days that fall due
// in the period, and the days February lacks from 30 under the commercial calendar.
#include <string>

#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/vac.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace vacation_pay {

namespace {

std::string up_premium_counts(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool has_money() {
    return VAC.IND_DINERO.str() == "1" && VAC.DIAS_DIN > 0;
}
// A later part of a year that is not additional days.
bool later_part() {
    return VAC.CNS > 1 && VAC.INDIAD.blank();
}
bool in_period(rt::Date d) {
    return d >= GLO.F_INICIAL && d <= GLO.F_FINAL;
}

}  // namespace

void Lq034::FEBRERO() {
    sumdia = 0;
    if (up_premium_counts(TBC.CALENDARIO.str()) != "C") return;
    const rt::Date L = QVAC.buffer.F_SAL_R, R = QVAC.buffer.F_REG_R;
    const std::string rule = up_premium_counts(TBC.MNJFEB.str());
    const long year = rt::year_of(L);
    std::int32_t last = 0;
    if (rule == "S") {
        if (rt::month_of(L) != 2) return;
        last = O_LASTDAY(L);
    } else if (rule == "C") {
        // A range that starts in February, or before it and returns in or after it.
        if (rt::month_of(L) != 2 && (rt::month_of(L) > 2 || rt::month_of(R) < 2)) return;
        last = O_LASTDAY(rt::make_date(2, 1, year));
    } else {
        return;
    }
    // A vacation back by the end of February lacks nothing.
    if (rt::make_date(2, last, year) >= R) return;
    sumdia = 30 - last;
    if (debugging()) debug(" LQ034 FEBRERO dias " + rt::num_text(sumdia));
}

void Lq034::special_days() {
    if (TBC.CTROLANO.blank() || rt::clip(VAC.ESTADO.str()) != "1") return;
    if (VAC.ANO < rt::to_number(TBC.CTROLANO.str())) return;
    QvacEntry& q = QVAC.buffer;
    if (has_money()) {
        RUVAK::MOD.VACESP += VAC.DIAS_DIN;
        q.F_SAL_R = VAC.F_ID;
        q.F_REG_R = VAC.F_FD;
    } else {
        RUVAK::MOD.VACESP += VAC.DIAS_VAC;
        q.F_SAL_R = VAC.F_SAL_R;
        q.F_REG_R = VAC.F_REG_R;
    }
    if (rt::clip(TBC.MNJFEBVACESP.str()) == "S") {
        // The February days under the rule of "MnjFebVacEsp".
        const rt::String<4> saved = TBC.MNJFEB;
        TBC.MNJFEB = TBC.MNJFEBVACESP.str();
        FEBRERO();
        RUVAK::MOD.VACESP += sumdia;
        TBC.MNJFEB = saved;
        sumdia = 0;
    }
    if (debugging()) debug(" LQ034 Dias especiales " + rt::num_text(RUVAK::MOD.VACESP));
}

void Lq034::SUMARPRD_VAC() {
    if (up_premium_counts(TBC.PRIMAXPRD.str()) != "S") return;
    if (!TBC.CTROLANO.blank() && rt::clip(VAC.ESTADO.str()) == "1") {
        if (VAC.ANO >= rt::to_number(TBC.CTROLANO.str())) {
            RUVAK::MOD.VACESP += has_money() ? VAC.DIAS_DIN : VAC.DIAS_VAC;
        } else if (VAC.CNS == 1 && VAC.INDIAD.blank()) {
            RUVAK::MOD.VACPCOM += 1;
        }
    }
    if (!later_part()) RUVAK::MOD.NVACTOM += 1;
    if (debugging())
        debug(" LQ034 SUMARPRD_VAC VACESP " + rt::num_text(RUVAK::MOD.VACESP) + " VACPCOM " +
              rt::num_text(RUVAK::MOD.VACPCOM) + " NVACTOM " + rt::num_text(RUVAK::MOD.NVACTOM));
}

void Lq034::VAC_PAR() {
    QvacEntry& q = QVAC.buffer;
    if (rt::clip(TBC.VACPAR.str()) == "S") VAC.TIPO_PAG = "S";
    if (later_part()) q.WPPRIMAV = 0;
    const bool in_parts = up_premium_counts(VAC.TIPO_PAG.str()) == "S";
    if (!in_parts || rt::clip(VAC.ESTADO.str()) == "1") {
        if (VAC.DIAS_T != 0) {
            q.WPPRIMAV = 0;
        } else {
            SUMARPRD_VAC();
        }
    } else if (VAC.DIAS_T != VAC.DIAS_VAC || VAC.F_SAL_R < GLO.F_INICIAL) {
        q.WPPRIMAV = 0;
    } else {
        SUMARPRD_VAC();
    }
}

void Lq034::REV_ANT() {
    const std::string rule = up_premium_counts(TBC.PAGCUMP.str());
    if (SIGEINI != 0 && rule != "FL") return;
    rt::Date due{};
    if (rule == "CF") {
        // One year after the planned leave.
        due = rt::make_date(rt::month_of(VAC.F_SAL_P), rt::day_of(VAC.F_SAL_P),
                            rt::year_of(VAC.F_SAL_P) + 1);
        if (!VAC.F_SAL_P || !in_period(due)) return;
        RUVAK::MOD.VACEXTCUMP = 1;
        RUVAK::MOD.DIASVACEXT += static_cast<std::int32_t>(rt::to_whole(VAC.DIAS_P - VAC.DIAS_T));
        RUVAK::MOD.CNSVACEXT = VAC.CNSVAC;
    } else if (rule == "FL") {
        due = VAC.FLIMITE;
        if (!due || !in_period(due)) return;
        RUVAK::MOD.VACEXTCUMP = 1;
        const double days = VAC.DIAS_P - VAC.DIAS_T - VAC.DIAS_VAC;
        if (days > 0) RUVAK::MOD.DIASVACEXT += static_cast<std::int32_t>(rt::to_whole(days));
        RUVAK::MOD.CNSVACEXT = VAC.CNSVAC;
    } else {
        return;
    }
    if (debugging())
        debug(" LQ034 REV_ANT vence " + trace_date(due) + " dias " +
              rt::num_text(RUVAK::MOD.DIASVACEXT) + " registro " +
              rt::num_text(RUVAK::MOD.CNSVACEXT));
}

}  // namespace vacation_pay
