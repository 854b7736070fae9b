// Lost rest days: an employee absent in a week loses the pay of that week's rest day. For
// each rest day of the configured day type in the period, the range of days it depends on
// is looked at for absences; a range with absences becomes lost hours, subtracted from the
// basic salary and recorded later under a concept of their own.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {

bool rest_day(const Lq001& p, rt::Date date, std::string& found) {
    found = O_TOMTIP(date).substr(0, 1);
    return up(found) == up(p.PTIPDIA.str());
}

void add_range(Lq001& p, rt::Date from, rt::Date rest) {
    p.QDIASD.buffer = QdiasdEntry{};
    p.QDIASD.buffer.FI = from.day_number();
    p.QDIASD.buffer.FF = rest.day_number();
    p.QDIASD.buffer.TIPDIA = p.PTIPDIA.str();
    p.QDIASD.add();
}

}  // namespace

void Lq001::PIERDEDIAS() {
    WHrsPerdidas = 0;
    read_param(TBC.DIARESTAR, "DiaRestar");
    if (TBC.DIARESTAR.blank()) return;
    read_param(TBC.CPTDIARESTAR, "CptDiaRestar");
    if (TBC.CPTDIARESTAR.blank()) return;
    read_param(TBC.RESTARPORDIA, "RestarPorDia");
    QDIASD.free();
    PTIPDIA = rt::clip(TBC.DIARESTAR.str()).substr(0, 1);
    FINIR = GLO.F_INICIAL;
    FchIni = GLO.F_INICIAL;
    FchRstFin = GLO.F_FINAL;
    FINIRT = GLO.F_INICIAL;
    if (up(TBC.RESTARPORDIA.str()) != "S") {
        PIERDEDIASNORMAL();
    } else {
        FINIRT = FchIni - 6;
        PIERDEDIASCRES();
    }
    // The ranges with absences lose their rest day.
    if (QDIASD.records() == 0) return;
    WHrsPerdidas = 0;
    for (long i = 1; i <= QDIASD.records(); ++i) {
        QDIASD.get(i);
        AUSRANGO = O_AUSEBAS("", rt::Date::from_day_number(QDIASD.buffer.FI),
                             rt::Date::from_day_number(QDIASD.buffer.FF));
        if (!(AUSRANGO > 0)) continue;
        const double hours = AUSRANGO * HRSDIA;
        WHrsPerdidas += hours;
        QDIASD.buffer.CPT = TBC.CPTDIARESTAR.str();
        QDIASD.buffer.HORAS = hours;
        QDIASD.put();
        if (debugging())
            debug(" PIERDEDIAS " + trace_date(rt::Date::from_day_number(QDIASD.buffer.FI)) + " " +
                  trace_date(rt::Date::from_day_number(QDIASD.buffer.FF)) + " ausencias " +
                  rt::num_text(AUSRANGO) + " horas " + rt::num_text(hours));
    }
    if (debugging()) debug(" PIERDEDIAS WHrsPerdidas$ " + rt::num_text(WHrsPerdidas));
}

void Lq001::PIERDEDIASNORMAL() {
    // From one rest day to the next; the days after the period's last rest day belong to
    // no range.
    std::string found;
    for (rt::Date d = FchIni; d <= FchRstFin; ++d) {
        if (!rest_day(*this, d, found)) continue;
        WTIPDIA = found;
        add_range(*this, FINIR, d);
        FINIR = d + 1;
    }
}

void Lq001::PIERDEDIASCRES() {
    // The seven days ending on each rest day, which may begin before the period.
    std::string found;
    for (rt::Date d = FchIni; d <= FchRstFin; ++d) {
        FINIRT = d - 6;
        if (!rest_day(*this, d, found)) continue;
        WTIPDIA = found;
        add_range(*this, FINIRT, d);
    }
}

}  // namespace basic_salary
