// Absence hours of an employee in a range: the general count, the payroll run's one-day
// form, the loss of the paid Sunday rest, and the days of full absence in the period.
#include <cstdint>
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

std::string up_absence_hours(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string variable(std::string_view name) {
    return up_absence_hours(VARCPTGEN(TBC.CONCEPTO, "No", "No", name));
}
bool set_flag(std::string_view v) {
    const std::string u = up_absence_hours(v);
    return !u.empty() && u != "N";
}
bool fetch_type() {
    APT.clear();
    APT.AUSENCIA = APE.AUSENCIA.str();
    return APT.get(APT.APTLLAVE);
}
bool day_matches(std::string_view day_type, rt::Date d) {
    return rt::clip(day_type).empty() || O_TOMTIP(d) == rt::clip(day_type);
}

// The payment-form and hour-type filter of the absence type in APT's buffer.
bool passes_codes(std::string_view payment_form, std::string_view hour_type, bool hcp_rule) {
    const std::string form = rt::clip(payment_form);
    const std::string hours = rt::clip(hour_type);
    if (form.empty() && hours.empty()) return true;
    if (!form.empty() && hours.empty()) return APT.FORMA_PAGO == form;
    if (form.empty()) {
        if (hcp_rule && rt::upper(hours) == "HCP") {
            return up_absence_hours(
                       VARCPTGEN(APT.CONCEPTO.str(), "No", "No", "HCP:RestaRecargos")) == "S";
        }
        return APT.HORARIO == hours;
    }
    return APT.FORMA_PAGO == form && APT.HORARIO == hours;
}

struct RstAus {
    std::string employee;
    rt::Date from{}, to{};
    std::string day_type, payment_form, hour_type;
    bool debug = false;
    std::string NoBusAPE, PagporCpt, AgrApe, AusAplcFact;
    double result = 0;

    // The statement of the employee's absences (the same for every range asked).
    std::string statement() const { return absences::employee_absences_statement(employee); }

    double run(const std::string& statement) {
        rt::OpenedHere ape(APE), apt(APT), cad(CAD);
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAPE")) != 0;
        NoBusAPE = variable("NoBusAPE");
        PagporCpt = variable("PagporCpt");
        AgrApe = rt::clip(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AgrApe"));
        AusAplcFact = variable("AusAplcFact");
        if (AusAplcFact.empty()) AusAplcFact = "S";
        if (debug) {
            trace_line("---- Inicia O_rstaus para el empleado " + rt::clip(employee) + " del " +
                       trace_date(from) + " al " + trace_date(to) + " tipo de dia " +
                       rt::clip(day_type) + " forma de pago " + rt::clip(payment_form) +
                       " horario " + rt::clip(hour_type) + " NoBusAPE " + NoBusAPE + " PagporCpt " +
                       PagporCpt + " AgrApe " + AgrApe + " AusAplcFact " + AusAplcFact);
            if (MEM.QLAPE.records() > 0) {
                trace_line(" Por cola de RECORDS(MEM:QLAPE) " + rt::num_text(MEM.QLAPE.records()));
            }
        }
        // The cache answers for the employee in EMP's buffer, the statement for the one asked.
        const std::string cached_for = MEM.QLAPE.records() > 0 ? EMP.EMPLEADO.str() : employee;
        if (!absences::for_each_absence(cached_for, statement, [&] {
                absence();
                return true;
            })) {
            short_stop();
        }
        if (debug) {
            trace_line("---- FINAL O_RSTAUS Ausencia Horas al Final  " + rt::num_text(result));
        }
        return result;
    }

    void absence() {
        if (to < APE.F_INI) return;
        if (debug) {
            trace_line("     1. Ausencia " + APE.N_AUSENCIA + " " + APE.AUSENCIA + " desde " +
                       trace_date(APE.F_INI) + " horas " + rt::num_text(APE.HORAS));
        }
        const double factor = O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
        double h = TNM.HRS_DIA;
        if (AusAplcFact == "S") h = TNM.HRS_DIA * factor;
        if (!absences::usable_hours_per_day(h, "O_RSTAUS", employee)) return;
        rt::Date last = absences::last_day(h, APE.HORAS / h);
        if (!fetch_type()) return;
        if (debug) {
            trace_line("     2. Ausencia " + APE.N_AUSENCIA + " ultimo dia " + trace_date(last) +
                       " horas por dia " + rt::num_text(h) + " APT:RESTA_BASICO " +
                       APT.RESTA_BASICO + " APT:FORMA_PAGO " + APT.FORMA_PAGO);
        }
        if (NoBusAPE == "S" && !set_flag(APT.RESTA_BASICO)) return;
        if (NoBusAPE == "AP" && up_absence_hours(APT.FORMA_PAGO) == "N") return;
        if (PagporCpt == "S") {
            const std::string npag =
                up_absence_hours(VARCPTGEN(APT.CONCEPTO.str(), "No", "No", "NPagApe"));
            if (debug) trace_line(" TBC:NPagApe " + npag);
            if (npag == "S") return;
        }
        if (!AgrApe.empty()) {
            CAD.clear();
            CAD.AGRUPACION = AgrApe;
            CAD.CONCEPTO = APT.CONCEPTO.clip();
            if (!CAD.get(CAD.CADLLAVE)) return;
        }
        if (debug) trace_line("     3. Ausencia " + APE.N_AUSENCIA + " pasa los filtros");
        if (from > last) return;
        rt::Date start = from > APE.F_INI ? from : APE.F_INI;
        if (last > to) last = to;
        if (debug) {
            trace_line("**********Ausencia Antes de Tomar Horas del " + trace_date(start) + " al " +
                       trace_date(last));
        }
        for (rt::Date d = start; d <= last; ++d) {
            if (!rt::clip(day_type).empty()) {
                const std::string t = O_TOMTIP(d);
                if (debug) trace_line("Revisar el dia " + trace_date(d) + " tipo de dia " + t);
                if (t != rt::clip(day_type)) continue;
            }
            if (!passes_codes(payment_form, hour_type, true)) continue;
            const double hrs = absences::hours_of_day(h, d);
            if (debug) trace_line(" HrsAus$ " + rt::num_text(hrs));
            result += hrs;
        }
        if (debug)
            trace_line("     4. Ausencia " + APE.N_AUSENCIA + " horas " + rt::num_text(result));
    }
};

// The vacation check of the payroll run's one-day form: false when the day lies in the
// employee's vacation as the vacation state tells it.
bool counts_outside_vacation(rt::Date d) {
    const std::string tipo = rt::clip(CPR.TIPOPERIODO.str());
    const bool pen = GLO.BAS_PEN_V == "S";
    switch (GLO.W_VAC) {
        case 2:
            if (tipo != "V") return !(GLO.F_SAL_R <= d && d < GLO.F_REG_R);
            if (pen) return !(d < GLO.F_SAL_R);
            return !(d >= GLO.F_SAL_R);
        case 3:
            if (GLO.F_SAL_R <= d && d < GLO.F_REG_R) return false;
            return !(d < GLO.F_SAL_R && tipo.empty() && GLO.BAS_PEN_V == "N");
        case 4:
            return !(GLO.F_SAL_R <= d && d < GLO.F_REG_R);
        case 5:
            return !(d < GLO.F_REG_R);
        default:
            return true;
    }
}

struct LqRstAus {
    std::string employee;
    rt::Date from{}, to{};
    std::string day_type;
    std::int32_t payment_form = 0, hour_type = 0;
    bool debug = false;
    std::string NoBusAPE, Revisa_VAC, ApeRevAcum;
    double result = 0;

    // An absence as one day's walk valued it, for the other days of the same range: its
    // first and last day, hours, hours per day, whether it was taken already (ApeRevAcum),
    // its type and whether that type subtracts (NoBusAPE "S", known once fetched).
    struct Seen {
        rt::Date first{}, last{};
        double hours = 0, per_day = 0;
        bool taken = false;
        std::string type;
        bool subtracts = false;
    };
    // Filled by a walk while `recording`; `seen_whole` false when the walk did something a
    // later day must do again (a read that failed, hours it could not spread).
    bool recording = false, seen_whole = true;
    std::vector<Seen> seen;
    // The absence whose type APT's buffer holds (-1: none of the seen).
    long type_held = -1;

    // The statement of the employee's absences (the same for every day asked).
    std::string statement() const {
        return "SELECT * FROM APE  WHERE  APE.EMPLEADO = " + FNSQLFMT(employee) +
               " ORDER BY APE.F_INI";
    }

    double run(const std::string& statement) {
        rt::OpenedHere ape(APE), apt(APT);
        NoBusAPE = variable("NoBusAPE");
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAPE")) != 0;
        Revisa_VAC = variable("Revisa_VAC");
        ApeRevAcum = variable("ApeRevAcum");
        if (debug) {
            trace_line(" **Inicia LQRstAus pFchIni " + trace_date(from) + " pFchFnl " +
                       trace_date(to) + " pTipDia " + rt::clip(day_type) + " NoBusAPE " + NoBusAPE +
                       " Revisa_VAC " + Revisa_VAC + " ApeRevAcum " + ApeRevAcum);
        }
        if (NoBusAPE == "X") return 0;
        if (!absences::for_each_absence(employee, statement, [&] {
                absence();
                return true;
            })) {
            seen_whole = false;
            trace_line(" ERROR LEER APE " + statement + " ERROR - " + rt::error_text() + " " +
                       rt::driver_message());
            absences::report_unread("Ausencias no leidas LQRSTAUS", "las ausencias");
            return 0;
        }
        if (debug) {
            trace_line(" --------------FIN LQRstAus pFchIni " + trace_date(from) + " " +
                       rt::num_text(result));
        }
        return result;
    }

    void absence() {
        const double factor = O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
        double h = TNM.HRS_DIA * factor;
        if (APE.HRS_DIA > 0) {
            h = APE.HRS_DIA * factor;
            if (debug) trace_line("   CAMBIA GuardaHrsDia$  " + rt::num_text(h));
        } else if (debug) {
            trace_line("   para APE.EMPLEADO " + APE.EMPLEADO + " APE.N_AUSENCIA  " +
                       APE.N_AUSENCIA + " no existen las horas por dia");
        }
        if (debug) trace_line("   Aplica el Fact$ " + rt::num_text(factor));
        if (!absences::usable_hours_per_day(h, "LQRSTAUS", employee)) {
            seen_whole = false;
            return;
        }
        const double days = absences::days_to_four_places(APE.HORAS / h);
        rt::Date last = absences::last_day(h, days);
        const bool taken =
            ApeRevAcum == "S" && GLO.W_VAC == 3 && APE.ACUM_PAG > 0 && APE.ACUM_PAG <= APE.HORAS;
        if (recording) seen.push_back({APE.F_INI, last, APE.HORAS, h, taken, APE.AUSENCIA.str()});
        if (to < APE.F_INI || from > last) {
            if (debug) trace_line(" Salir Por Fechas salir# 1");
            return;
        }
        if (taken) return;
        if (debug) trace_line(" ANTES DE NoBusAPE " + NoBusAPE);
        if (NoBusAPE == "S") {
            const bool subtracts = fetch_type() && set_flag(APT.RESTA_BASICO);
            if (recording) {
                seen.back().subtracts = subtracts;
                type_held = static_cast<long>(seen.size()) - 1;
            }
            if (!subtracts) return;
        }
        const rt::Date start = from > APE.F_INI ? from : APE.F_INI;
        if (last > to) last = to;
        if (start < last) {
            for (rt::Date d = start; d <= last; ++d) {
                if (!day_matches(day_type, d)) continue;
                if (!passes_numbers()) continue;
                result += absences::hours_of_day(h, d);
            }
            return;
        }
        // One day: the hours of that day, added to those of the absences before it.
        if (rt::clip(day_type).empty() || O_TOMTIP(start) != rt::clip(day_type)) return;
        if (debug) trace_line(" INICIA REVISA_VAC Revisa_VAC " + Revisa_VAC);
        if (Revisa_VAC == "S" && !counts_outside_vacation(start)) return;
        result += absences::hours_of_day(h, start);
        if (debug) {
            trace_line(" FIN VE_DIA F_Ini$ " + trace_date(start) + " DIAS$ " +
                       rt::num_text(result));
        }
    }

    // The hours of day d as run() would count them (from == to == d), from the absences the
    // first day's walk saw: the same absences in the same order, each valued as that walk
    // valued it, the same tests of the day; the buffers and the error state end as a walk
    // leaves them.
    double day_from_seen(rt::Date d) {
        if (NoBusAPE == "X") return 0;
        const std::string wanted = rt::clip(day_type);
        std::string type_of_day;
        bool type_known = false;
        double hours = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            Seen& s = seen[i];
            if (d < s.first || d > s.last || s.taken) continue;
            if (NoBusAPE == "S") {
                if (type_held != static_cast<long>(i)) {
                    APT.clear();
                    APT.AUSENCIA = s.type;
                    s.subtracts = APT.get(APT.APTLLAVE) && set_flag(APT.RESTA_BASICO);
                    type_held = static_cast<long>(i);
                }
                if (!s.subtracts) continue;
            }
            if (wanted.empty()) continue;
            if (!type_known) {
                type_of_day = O_TOMTIP(d);
                type_known = true;
            }
            if (type_of_day != wanted) continue;
            if (Revisa_VAC == "S" && !counts_outside_vacation(d)) continue;
            hours += absences::hours_of_day(s.per_day, d, s.hours, s.first);
        }
        absences::end_of_rows();
        return hours;
    }

    bool passes_numbers() {
        if (payment_form <= 0 && hour_type <= 0) return true;
        if (!fetch_type()) return false;
        const double form = rt::to_number(APT.FORMA_PAGO.str());
        const double hours = rt::to_number(APT.HORARIO.str());
        if (payment_form > 0 && hour_type <= 0) return form == payment_form;
        if (hour_type > 0 && payment_form <= 0) return hours == hour_type;
        return form == payment_form && hours == hour_type;
    }
};

}  // namespace

double O_RSTAUS(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type,
                std::string_view payment_form, std::string_view hour_type) {
    RstAus job;
    job.employee = std::string(employee);
    job.from = from;
    job.to = to;
    job.day_type = std::string(day_type);
    job.payment_form = std::string(payment_form);
    job.hour_type = std::string(hour_type);
    return job.run(job.statement());
}

double LQRSTAUS(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type,
                std::int32_t payment_form, std::int32_t hour_type, double /*unused*/) {
    LqRstAus job;
    job.employee = std::string(employee);
    job.from = from;
    job.to = to;
    job.day_type = std::string(day_type);
    job.payment_form = payment_form;
    job.hour_type = hour_type;
    return job.run(job.statement());
}

void LQRSTAUS_EACH_DAY(std::string_view employee, rt::Date from, rt::Date to,
                       std::string_view day_type, std::int32_t payment_form, std::int32_t hour_type,
                       const std::function<void(rt::Date, double)>& each) {
    LqRstAus job;
    job.employee = std::string(employee);
    job.day_type = std::string(day_type);
    job.payment_form = payment_form;
    job.hour_type = hour_type;
    // The statement's text is the employee's and the connection's: neither changes while
    // the days are counted.
    const std::string statement = job.statement();
    if (to < from) return;
    rt::OpenedHere ape(APE), apt(APT);
    // The first day is counted as a call of its own counts it, noting the absences its walk
    // saw. The switches, the absences and what each is worth do not change from one day to
    // the next: the other days are counted from those notes, unless the walk wrote trace
    // lines (the switch "DebugAPE", a read or set-up at fault), which each day writes again.
    job.recording = true;
    job.from = from;
    job.to = from;
    const std::uint64_t lines = rt::trace_lines_asked();
    const double first = job.run(statement);
    const bool from_seen = job.seen_whole && !job.debug && rt::trace_lines_asked() == lines;
    job.recording = false;
    each(from, first);
    for (rt::Date d = from + 1; d <= to; ++d) {
        if (from_seen) {
            each(d, job.day_from_seen(d));
            continue;
        }
        job.from = d;
        job.to = d;
        job.result = 0;
        each(d, job.run(statement));
    }
}

std::string O_SINDOM(std::string_view employee, rt::Date from, rt::Date to,
                     std::string_view day_type, std::string_view payment_form,
                     std::string_view hour_type) {
    rt::OpenedHere ape(APE), apt(APT);
    double total = 0;
    double full_day = 0;
    const double factor = O_FACTOR(EMP.JORNADA.str());
    const std::string statement = absences::employee_absences_statement(employee);
    // The rows kept for the employee's computation: the rest-day count asks day by day.
    const bool read = absences::read_absences(statement, [&] {
        if (APE.F_INI > to) return false;
        // The last day keeps its fraction, counted in days from the first: a partial last
        // day is not a day of the window.
        double last = 0;
        if (TNM.HRS_DIA > 0) {
            last = APE.HORAS / TNM.HRS_DIA;
            if (TNM.HRS_DIA <= APE.HORAS) last -= 1;
        }
        if (from - APE.F_INI > last) return true;
        const rt::Date start = from > APE.F_INI ? from : APE.F_INI;
        for (rt::Date d = start; d - APE.F_INI <= last && d <= to; ++d) {
            if (!day_matches(day_type, d)) continue;
            if (!fetch_type()) {
                show_notice(
                    "ERROR" + rt::error_text() + " LEER APT " + std::to_string(rt::error_code()),
                    "ERROR", rt::Icon::Exclamation);
                APT.clear();
            }
            full_day = 0;
            if (up_absence_hours(APT.TUM_DOM) == "S") {
                full_day = rt::round_to(factor * APT.HOR_DIA, 0.01);
            } else if (up_absence_hours(APT.TUM_DOM).empty() &&
                       up_absence_hours(APT.FORMA_PAGO) == "N") {
                APT.HOR_DIA = TNM.HRS_DIA;
                full_day = rt::round_to(factor * APT.HOR_DIA, 0.01);
            }
            if (rt::clip(payment_form).empty() && rt::clip(hour_type).empty()) {
                total = rt::round_to(total + APE.HORAS, 0.01);
            } else if (passes_codes(payment_form, hour_type, false)) {
                total = rt::round_to(total + APE.HORAS, 0.01);
            }
        }
        return true;
    });
    if (!read) {
        short_stop();
        return "N";
    }
    return from == to && full_day > 0 && total >= full_day ? "S" : "N";
}

std::uint8_t O_BSCAUS() {
    long count = 0;
    // Each day is counted as O_RSTAUS counts it; the statement's text, the employee's and
    // the connection's, is made again only for another employee in EMP's buffer.
    RstAus job;
    job.employee = EMP.EMPLEADO.str();
    job.payment_form = " ";
    job.hour_type = " ";
    std::string statement = job.statement();
    for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL; ++d) {
        if (job.employee != EMP.EMPLEADO.str()) {
            job.employee = EMP.EMPLEADO.str();
            statement = job.statement();
        }
        job.from = d;
        job.to = d;
        job.day_type = VSY.CLASE_DIA.str();
        job.result = 0;
        const double hours = rt::truncate(job.run(statement));
        if (hours >= TNM.HRS_DIA) ++count;
    }
    return static_cast<std::uint8_t>(count > 255 ? 255 : count);
}
