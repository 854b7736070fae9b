// Absences of the employee by concept grouping: the absent days of a day type in the
// period, and the absences (or their hours) of a range.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/daytypes.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Two counters walk the employee's absences once per concept of a grouping, or once unfiltered
// when the grouping is blank. Each visit loads the absence's row into APE and its type into APT,
// and the filters and thresholds then read those shared buffers. O_AUSEDIA tests the days of an
// absence one by one, while O_AUSEBAS adds at most one amount per absence, in hours or as a count.
// The period, employee and default hours per day come from GLO, EMP and TNM, which must be loaded
// before either call.
std::string up_grouping_absences(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Any nonblank value except N, in either case, counts as set, so even "0" does.
bool set_flag_grouping_absences(std::string_view v) {
    const std::string u = up_grouping_absences(v);
    return !u.empty() && u != "N";
}
// Loads the type of the absence now in APE by key. Callers skip the absence when it returns false.
bool fetch_type_grouping_absences() {
    APT.clear();
    APT.AUSENCIA = APE.AUSENCIA.str();
    return APT.get(APT.APTLLAVE);
}

// Runs `each` once per concept of the grouping (blank: once, for every absence type) with
// the member's concept; stops the process when CAD refuses the statement.
void for_each_member(std::string_view grouping, const std::function<void(std::string_view)>& each) {
    // Only the first four characters of the grouping count; the callers derive by_grouping from
    // the same cut, so the blank case here is the one where they skip the concept filter.
    const std::string g = rt::clip(rt::first_chars(grouping, 4));
    if (g.empty()) {
        each({});
        return;
    }
    // The concepts are gathered before the first callback, so a refused statement leaves nothing
    // half counted. A concept listed twice would run twice and count its absences twice.
    std::vector<std::string> members;
    std::string statement;
    if (!for_each_grouping_concept(
            g, [&](std::string_view code, std::string_view, double) { members.emplace_back(code); },
            statement)) {
        short_stop();
        return;
    }
    for (const std::string& m : members) each(m);
}

}  // namespace

std::int32_t O_AUSEDIA(std::string_view grouping, std::string_view day_type) {
    rt::OpenedHere ape(APE), apt(APT), cad(CAD);
    const std::string type(rt::first_chars(rt::clip(day_type), 1));
    rt::Date start = GLO.F_INICIAL;
    // Days before F_ANTIGUEDAD never count, even inside the period.
    if (EMP.F_ANTIGUEDAD > start) start = EMP.F_ANTIGUEDAD;
    const rt::Date end = GLO.F_FINAL;
    std::int32_t count = 0;
    const bool by_grouping = !rt::clip(rt::first_chars(grouping, 4)).empty();
    const std::string statement = absences::employee_absences_statement(EMP.EMPLEADO.str());
    for_each_member(grouping, [&](std::string_view member) {
        const bool ok = absences::for_each_absence(EMP.EMPLEADO.str(), statement, [&] {
            // Every skip returns true, as a counted absence does, so that the walk goes on to the
            // next one.
            if (APE.F_INI > end) return true;
            if (!fetch_type_grouping_absences()) return true;
            if (by_grouping && APT.CONCEPTO != rt::clip(member)) return true;
            if (!set_flag_grouping_absences(APT.TUM_DOM)) return true;
            if (up_grouping_absences(APT.CLASE_DIA) != rt::upper(type)) return true;
            const double h = TNM.HRS_DIA * O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
            // Must come before the division by h below.
            if (!absences::usable_hours_per_day(h, "O_AUSEDIA", EMP.EMPLEADO.str())) return true;
            const rt::Date last = absences::last_day(h, APE.HORAS / h);
            if (last < start) return true;
            const rt::Date from = start > APE.F_INI ? start : APE.F_INI;
            const rt::Date to = last < end ? last : end;
            // Only the overlap of absence and period is walked. Nothing remembers days already
            // counted, so two absences covering the same day can each add one.
            for (rt::Date d = from; d <= to; ++d) {
                if (rt::clip(O_TOMTIP(d)) != type) continue;
                if (absences::open_hours(h, d) >= APT.HOR_DIA) ++count;
            }
            return true;
        });
        if (!ok) short_stop();
    });
    return count;
}

double O_AUSEBAS(std::string_view grouping, rt::Date from, rt::Date to) {
    rt::OpenedHere ape(APE), apt(APT), cad(CAD);
    const bool debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAPE")) != 0;
    // Kept for the trace, since the lines below overwrite both limits.
    const rt::Date asked_from = from;
    const rt::Date asked_to = to;
    // A zero date falls back to the period's own limit.
    if (!from) from = GLO.F_INICIAL;
    if (!to) to = GLO.F_FINAL;
    if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
    const std::string statement = absences::employee_absences_statement(EMP.EMPLEADO.str());
    if (debug) {
        trace_line("......INICIA O_AUSEBAS ABFIni " + trace_date(asked_from) + " ABFFin " +
                   trace_date(asked_to) + " Agrupacion " + rt::clip(grouping) + " desde " +
                   trace_date(from) + " hasta " + trace_date(to));
        if (MEM.QLAPE.records() == 0) trace_line(" FILTRADO APE " + statement);
    }
    const bool by_grouping = !rt::clip(rt::first_chars(grouping, 4)).empty();
    double total = 0;
    // Declared outside the callback so that the closing trace can show the last value read.
    std::string DescHoras;
    for_each_member(grouping, [&](std::string_view member) {
        const std::string Resta_Ord =
            up_grouping_absences(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Resta_Ord"));
        const std::string Resta_Dom =
            up_grouping_absences(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Resta_Dom"));
        DescHoras = up_grouping_absences(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DescHoras"));
        const std::string TodasAPE =
            up_grouping_absences(VARCPTGEN(TBC.CONCEPTO, "No", "No", "TodasAPE"));
        const bool ok = absences::for_each_absence(EMP.EMPLEADO.str(), statement, [&] {
            if (APE.F_INI > to) return true;
            // The absence's own hours per day win over the general ones when positive.
            const double base = APE.HRS_DIA > 0 ? APE.HRS_DIA : TNM.HRS_DIA;
            const double factor = O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
            const double h = base * factor;
            if (debug && !(APE.HRS_DIA > 0)) {
                trace_line("   para APE.EMPLEADO " + APE.EMPLEADO + " APE.N_AUSENCIA  " +
                           APE.N_AUSENCIA + " no existen las horas por dia");
            }
            if (!absences::usable_hours_per_day(h, "O_AUSEBAS", EMP.EMPLEADO.str())) return true;
            // With 20 hours at h = 8, q is 2.5 and f is 0.5; a whole number of days gives f = 0.
            const double q = absences::days_to_four_places(APE.HORAS / h);
            const rt::Date last = absences::last_day(h, q);
            const double f = q - std::floor(q);  // the share of its last day the absence covers
            if (debug) {
                trace_line("   Ausencia " + APE.N_AUSENCIA + " APE:F_INI " + trace_date(APE.F_INI) +
                           " APE:HORAS " + rt::num_text(APE.HORAS) + " ultimo dia " +
                           trace_date(last) + " factor " + rt::num_text(factor));
            }
            if (last < from) return true;
            if (!fetch_type_grouping_absences()) return true;
            if (by_grouping && APT.CONCEPTO != rt::clip(member)) return true;
            // In hours, an absence longer than a day adds one day's worth, or just its partial
            // last day when that falls on `to`: 20 hours at h = 8 add 4 if it ends on `to`,
            // otherwise 8. Without DescHoras it adds 1 per absence, however many days it lasts,
            // once its hours reach HOR_BAS.
            auto basic_rule = [&] {
                if (DescHoras == "S") {
                    if (APE.HORAS <= h) {
                        total += APE.HORAS;
                    } else if (last == to && f > 0) {
                        total += f * h;
                    } else {
                        total += h;
                    }
                } else if (APE.HORAS >= APT.HOR_BAS) {
                    total += 1;
                }
            };
            // Any nonblank value in one of the three switches, even N, leaves this default, and
            // RESTA_BASICO is then required only when Resta_Ord is S.
            if (Resta_Ord.empty() && Resta_Dom.empty() && TodasAPE.empty()) {
                if (!set_flag_grouping_absences(APT.RESTA_BASICO)) return true;
                basic_rule();
                return true;
            }
            if (Resta_Ord == "S" && !set_flag_grouping_absences(APT.RESTA_BASICO)) return true;
            // Takes the place of basic_rule: the threshold is HOR_DIA, and in hours the whole
            // absence is added, without cutting it to the range. With Resta_Ord also S, the type
            // needs both flags.
            if (Resta_Dom == "S") {
                if (!set_flag_grouping_absences(APT.TUM_DOM)) return true;
                if (DescHoras == "S") {
                    total += APE.HORAS;
                } else if (APE.HORAS >= APT.HOR_DIA) {
                    total += 1;
                }
                return true;
            }
            basic_rule();
            return true;
        });
        if (!ok) short_stop();
    });
    if (debug) {
        trace_line(" fin O_auseBas HORAS/DIAS FINAL loc:Dias " + rt::num_text(total) +
                   " Loc:DescHoras " + DescHoras);
    }
    return total;
}
