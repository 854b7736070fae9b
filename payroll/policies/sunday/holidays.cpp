// Holidays and worked Sundays: a rest day is paid by repeating what the employee was paid
// for the work of the Sunday that values it (or of the holiday itself), one movement line
// per cost centre.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

// Collects the matching days into QDIAS, then settles each one: RESTARALL takes absences off its
// hours, and a day that keeps hours is valued through DOMINGO_VALOR, directly or by way of
// BUSCAR_DOM. The movement lines are posted during that second pass, not summed up for the caller.
void Lq030::BUSCAR_FESTIVOS() {
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    read_param(TBC.CPTDOM, "CPTDOM");
    read_param(TBC.PORAGRUPA, "PorAgrupa");
    FbscIni = FchIni;
    // The cast drops any fraction: with DiasBcDom at 7 the search starts seven days before FchIni,
    // and 6.9 would move it back only six.
    if (up_is(TBC.MANEJASEMANT.str(), "A")) FbscIni = FchIni - static_cast<std::int32_t>(DiasBcDom);
    FbscFin = FchFnl;
    if (debugging())
        debug(" inicio BUSCAR_FESTIVOS Buscar TiposdeDias " + TBC.TIPOSDEDIAS.clip() + " CPTDOM " +
              TBC.CPTDOM.clip() + " desde " + trace_date(FbscIni) + " hasta " +
              trace_date(FbscFin));
    // Without a concept or grouping to look up there is nothing to repeat, so the result stays at
    // zero and no day is collected.
    if (TBC.CPTDOM.blank()) return;
    auto& days = RUVAK::MOD.QDIAS;
    const std::string letters = TBC.TIPOSDEDIAS.clip();
    for (rt::Date d = FbscIni; d <= FbscFin; ++d) {
        for (char letter : letters) {
            if (letter == ' ') continue;
            const std::string type = O_TOMTIP(d);
            if (debugging())
                debug(" BUSCAR_FESTIVOS fecha " + trace_date(d) + " tipo " + rt::clip(type));
            if (up(type) != up(std::string(1, letter))) continue;
            QdiasEntry& q = days.buffer;
            q = QdiasEntry{};
            q.FECHA = d;
            q.WTIPDIA = type;
            q.HRS = LOC.HRSDIA;
            q.IND_FEST = DNH.IND_FEST.str();
            // A day number divisible by 7 is a Sunday. Any other matching date is marked as a
            // holiday even when the calendar record does not flag it.
            if (!up_is(q.IND_FEST.str(), "S") && d.day_number() % 7 != 0) q.IND_FEST = "S";
            days.add();
            ++DOMPRD;
        }
    }
    if (days.records() == 0) return;
    for (long i = 1; i <= days.records(); ++i) {
        days.get(i);
        SINP = 0;
        if (days.buffer.HRS > 0) {
            if (up_is(TBC.CTLFANTG.str(), "N")) SINP = 1;
            LOC.FINI = LOC.FFIN = days.buffer.FECHA.day_number();
            // Reloaded for each day because RESTARALL may append a P to it; otherwise the letters
            // would pile up from one day to the next.
            LOC.DIASLAB = TBC.DIASLAB.clip();
            RESTARALL();  // an absence on the day takes its hours away
            if (days.buffer.HRS > 0) {
                // A holiday valued by what was paid on the holiday itself.
                if (TBC.REVFEST.clip() == "S" && days.buffer.IND_FEST.clip() == "S") {
                    FECHA_DOM = days.buffer.FECHA.day_number();
                    DOMINGO_VALOR();
                } else {
                    BUSCAR_DOM();
                }
            }
        }
        // RESTARALL changes only the buffer, so the reduced hours reach the queue here.
        days.put();
    }
}

// Relies on QDOMINGO being in ascending date order, since it walks from the end. For day 10 with
// Sundays 0, 7 and 14 it skips 14, tries 7, and tries 0 only if 7 has no movement. With PORAGRUPA
// at S only an entry of the very same date is tried. If none has movement, nothing is posted.
void Lq030::BUSCAR_DOM() {
    auto& sundays = RUVAK::MOD.QDOMINGO;
    const rt::Date d = RUVAK::MOD.QDIAS.buffer.FECHA;
    const bool same_date = up_is(TBC.PORAGRUPA.str(), "S");
    // The latest Sunday not after the day first, then the earlier ones.
    for (long i = sundays.records(); i >= 1; --i) {
        const rt::Date sunday = sundays.entry(i).FDOMINGO;
        if (same_date ? sunday != d : sunday > d) continue;
        FECHA_DOM = sunday.day_number();
        // DOMINGO_VALOR only ever raises this flag. Left over from an earlier day, it would end
        // the search at the first Sunday tried.
        DOMHALLADO = 0;
        DOMINGO_VALOR();
        if (DOMHALLADO == 1) {
            if (debugging())
                debug(" Domingo encontrado  QDIAS:HRS " +
                      rt::num_text(RUVAK::MOD.QDIAS.buffer.HRS) + " domingo " + trace_date(sunday));
            return;
        }
    }
}

// Sums the employee's movement of date FECHA_DOM by cost centre and posts one line for each row.
// CPTDOM is read as a grouping to expand through CAD when PORAGRUPA is S, and as a single concept
// otherwise.
void Lq030::DOMINGO_VALOR() {
    const bool by_grouping = up_is(TBC.PORAGRUPA.str(), "S");
    const rt::Date sunday = rt::Date::from_day_number(FECHA_DOM);
    LOC.FILTRADO =
        "SELECT MLQ.CCOSTO,SUM(MLQ.HORAS),SUM(MLQ.VALOR) FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
        FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " MLQ.F_LIQ = " + FNSQLFMT(sunday) + " AND " +
        (by_grouping ? " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                           FNSQLFMT(TBC.CPTDOM.str()) + " )"
                     : " MLQ.CONCEPTO IN (" + FNSQLFMT(TBC.CPTDOM.str()) + " ) ") +
        " GROUP BY MLQ.CCOSTO ";
    if (debugging()) debug("FILTRADO DOMINGO_VALOR " + LOC.FILTRADO);
    struct Row {
        std::string cost_centre;
        double hours, value;
    };
    std::vector<Row> rows;
    {
        rt::OpenedHere wdum(WDUM);
        send_or_stop(WDUM, LOC.FILTRADO);
        while (WDUM.next()) {
            rows.push_back(
                {WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()), rt::to_number(WDUM.C3.clip())});
        }
        // A failed read ends the call here, before the first line is posted, so a partial set of
        // cost centres is not written.
        stop_when_read_failed();
    }
    // The lines are written once the read has ended.
    for (const Row& r : rows) {
        QLAB.buffer = QlabEntry{};
        QLAB.buffer.CCOSTO = r.cost_centre;
        // The line carries the date of the movement being repeated, which can be earlier than the
        // rest day it pays.
        QLAB.buffer.FECHA = FECHA_DOM;
        GLO.W_HRS_LIQ = r.hours;
        GLO.W_VLR_LIQ = r.value;
        // By grouping, only the value is paid, scaled by the factor: 80000 at 0.5 posts 40000 with
        // no hours. For a single concept, hours and value are repeated unchanged.
        if (by_grouping) {
            GLO.W_HRS_LIQ = 0;
            GLO.W_VLR_LIQ = r.value * TBC.FACTORDOMTRAB;
            if (debugging()) debug("glo:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
        }
        // A row is enough to count as found, whatever its amounts; with GROUP BY, a date without
        // movement returns no rows.
        DOMHALLADO = 1;
        O_GRABMVTO();
    }
}

}  // namespace sunday_rest
