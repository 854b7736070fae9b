// The incapacities of the period paid by the concepts their types name: the first days of a
// general illness by the employer's concept, the rest by the administrator's, each the hours
// of its days inside the period as a novelty of the run, valued by its concept's policy
// (two thirds of the salary, never below the minimum wage, for a general illness). A day the
// employee spends on a vacation is the vacation's, and the 31st of a commercial month no
// day; an incapacity that reaches the last day of February in such a month counts its days
// to the 30th, as the fortnight pays 15 days whatever the month's length.
#include <string>
#include <utility>
#include <vector>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/enjoyed_vacation.h"
#include "data/globals.h"
#include "data/queues_movement.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_incapacity_novelties(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// A concept the run computes: in CPT with a payroll policy.
bool computed_concept(const std::string& code, std::string& why) {
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    CPT.CONCEPTO = code;
    if (!CPT.get(CPT.CPTLLAVE)) {
        why = "su concepto " + code + " no existe (CPT)";
        return false;
    }
    if (CPT.POL_PERIOD.blank()) {
        why = "su concepto " + code + " no tiene política de liquidación";
        return false;
    }
    return true;
}

// The days of [from, to] the payroll pays: every day but those of a vacation and the 31st
// of a commercial calendar, and the days that complete February to 30 when the range ends on
// its last day and that day is the period's; a day of a parental flexible leave counts one
// half.
double paid_days(rt::Date from, rt::Date to, bool half_days,
                 const std::vector<std::pair<rt::Date, rt::Date>>& vacation) {
    const bool commercial = up_incapacity_novelties(NOM.CALENDARIO.str()) == "C";
    const double day = half_days ? 0.5 : 1;
    double days = 0;
    for (rt::Date d = from; d <= to; ++d) {
        if (commercial && rt::day_of(d) == 31) continue;
        if (on_enjoyed_vacation(vacation, d)) continue;
        days += day;
    }
    if (commercial && to == GLO.F_FINAL && rt::month_of(to) == 2 && rt::day_of(to + 1) == 1 &&
        !on_enjoyed_vacation(vacation, to)) {
        days += static_cast<double>(30 - rt::day_of(to)) * day;
    }
    return days;
}

}  // namespace

TabNEntry& start_run_novelty(const std::string& concept_code, rt::Date from, rt::Date to) {
    TabNEntry& t = GLO.TAB_N.buffer;
    t = TabNEntry{};
    t.CONCEPTO = concept_code;
    t.CCOSTO = EMP.CCOSTO.str();
    t.F_P_LIQ = from;
    t.F_NOVEDAD = from;
    t.FECHA_INICIO_DATE = from;
    t.FECHA_FINAL_DATE = to;
    t.ALTORIESGOPENSION = EMP.ALTORIESGOPENSION;
    return t;
}

void add_run_novelty() {
    ++GLO.N_NVN;
    GLO.TAB_N.add_sorted(tabn_concept_less);
}

void Run::ADD_INCAPACITY_NOVELTIES() {
    period_incapacities.clear();
    rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    // Only the days of his contract: none after his last day, none before his hire.
    clip_to_contract(from, to);
    const std::string employee = EMP.EMPLEADO.clip();
    std::vector<IneRecord> rows;
    const std::string statement =
        "SELECT * FROM INE WHERE INE.EMPLEADO = " + FNSQLFMT(employee) + " ORDER BY INE.F_INI";
    if (!absences::for_each_incapacity(employee, statement, [&] {
            if (INE.F_INI <= to && INE.F_FIN >= from) rows.push_back(INE.record());
            return true;
        })) {
        absences::report_unread("Incapacidades no leidas para su pago", "las incapacidades");
        return;
    }
    rt::clear_error();
    const double hours_per_day = TNM.HRS_DIA > 0 ? TNM.HRS_DIA : 8;
    const auto vacation = enjoyed_vacation_ranges(employee, from, to);
    for (const IneRecord& r : rows) {
        IncapacityOfPeriod p;
        p.number = rt::clip(r.N_INCAPC.str());
        p.type = rt::clip(r.INCAPC.str());
        p.first = r.F_INI;
        p.last = r.F_FIN ? r.F_FIN : r.F_INI;
        p.in_from = p.first > from ? p.first : from;
        p.in_to = p.last < to ? p.last : to;
        rt::OpenedHere inc(INC);
        INC.clear();
        INC.INCAPC = p.type;
        if (!INC.get(INC.INCLLAVE)) {
            p.fault = "su tipo " + p.type + " no existe (INC)";
            period_incapacities.push_back(p);
            continue;
        }
        const std::string entity = rt::clip(INC.CONCEPTO.str());
        const std::string employer = rt::clip(INC.CONCEPTO_EMP.str());
        // The employer pays the first days of an incapacity, never of its prorogation.
        const long employer_days =
            employer.empty() || up_incapacity_novelties(r.TIPO_I.str()) == "P"
                ? 0
                : static_cast<long>(rt::to_whole(INC.DIAS_EMP));
        const bool half_days = rt::clip(INC.PARENTAL_FLEX.str()) == "1";
        struct Part {
            std::string code;
            rt::Date first, last;
        };
        std::vector<Part> parts;
        const rt::Date employer_last = p.first + static_cast<std::int32_t>(employer_days) - 1;
        if (employer_days > 0) parts.push_back({employer, p.first, employer_last});
        if (employer_days <= 0 || p.last > employer_last) {
            parts.push_back({entity, employer_days > 0 ? employer_last + 1 : p.first, p.last});
        }
        for (const Part& part : parts) {
            if (part.code.empty()) {
                p.fault = "su tipo " + p.type + " no nombra el concepto que la paga (INC)";
            } else if (std::string why; !computed_concept(part.code, why)) {
                p.fault = why;
            }
        }
        if (!p.fault.empty()) {
            period_incapacities.push_back(p);
            continue;
        }
        // A novelty the office reported of its concepts, dated inside it, pays it as reported.
        for (const TabNEntry& n : GLO.TAB_N.entries()) {
            const std::string code = rt::clip(n.CONCEPTO.str());
            const rt::Date day = n.F_NOVEDAD ? n.F_NOVEDAD : n.F_P_LIQ;
            for (const Part& part : parts) {
                if (code == part.code && day >= p.first && day <= p.last) p.reported = true;
            }
        }
        for (const Part& part : parts) {
            const rt::Date a = part.first > from ? part.first : from;
            const rt::Date b = part.last < to ? part.last : to;
            if (a > b) continue;
            if (p.reported) {
                p.codes.push_back(part.code);
                continue;
            }
            // A part with no day to pay (the 31st alone, days of a vacation) owes nothing.
            const double days = paid_days(a, b, half_days, vacation);
            if (days <= 0) continue;
            p.codes.push_back(part.code);
            const double per_day = r.HRS_DIA > 0 ? r.HRS_DIA : hours_per_day;
            TabNEntry& t = start_run_novelty(part.code, a, b);
            t.HORAS = days * per_day;
            t.CANTIDAD = t.HORAS;
            t.DIAS = days;
            add_run_novelty();
            trace_line("Empleado " + employee + " incapacidad " + p.number + " (" + p.type + "): " +
                       rt::num_text(days) + " días del " + trace_date(a) + " al " + trace_date(b) +
                       " por el concepto " + part.code + ", " + rt::num_text(t.HORAS) + " horas");
        }
        period_incapacities.push_back(p);
    }
}

}  // namespace payroll_run
