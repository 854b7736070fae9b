// Working-time factors: the share of a full period that a part-time employee, a salary row
// with part-time hours or a teaching load works, and the hours per day of a payroll type.
#include <cstdint>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/params_kept.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

// The two switches of the part-time working day, read on every call. No caller reads VSV's
// buffer after them (nothing outside the named parameters' own reads does), so they are read
// as site parameters: LEERVSV's value without restoring VSV's buffer each time.
thread_local params::SiteParameter factor_jornada_switch(
    "LIQ:FactorJornada", "Verificar para el calculo del salario por hora de jornada parcial ",
    "Alfanumerica", "S");
thread_local params::SiteParameter part_time_hours_switch("Sys:TNMHrs_JOR",
                                                          "Horas por Dia para Jornada parcial",
                                                          "Numerica", "8");
thread_local params::SiteParameter history_factor_switch("Sys:FactorHSL", "Traer el Factor del Hsl",
                                                         "Alfanumerica", "");

// The last value read of a switch and what it gave: the same text gives the same switch.
template <typename T>
struct DerivedSwitch {
    std::string text;
    bool known = false;
    T derived{};

    template <typename F>
    const T& of(std::string value, F derive) {
        if (!known || value != text) {
            derived = derive(value);
            text = std::move(value);
            known = true;
        }
        return derived;
    }
};

struct WorkingDaySwitches {
    std::string FACTOR_JORNADA;  // "S": a part-time day has the part-time hours
    double HRS_JOR = 8;          // part-time hours per day

    WorkingDaySwitches() {
        thread_local DerivedSwitch<std::string> factor;
        thread_local DerivedSwitch<double> hours;
        FACTOR_JORNADA = factor.of(factor_jornada_switch.value(),
                                   [](const std::string& v) { return rt::upper(rt::clip(v)); });
        HRS_JOR = hours.of(part_time_hours_switch.value(), [](const std::string& v) {
            double h = rt::to_number(v);
            return h <= 0 ? 8 : h;
        });
    }
    bool part_time(std::string_view working_day_type) const {
        return rt::upper_equals(rt::clip_view(working_day_type), "P") && FACTOR_JORNADA == "S";
    }
    // The hours of a full period of the payroll type in TNM's buffer for the type of day.
    double period_hours(std::string_view working_day_type) const {
        double h = part_time(working_day_type) ? HRS_JOR : TNM.HRS_DIA;
        return h * TNM.DIAS_P;
    }
};

bool is_part_time_type(std::string_view working_day_type) {
    return rt::upper_equals(rt::clip_view(working_day_type), "P");
}

// Whether a fetch flag reads as 1: its usual texts at a glance, any other as a number.
bool fetch_asked(std::string_view fetch) {
    if (fetch == "1") return true;
    if (fetch == "0" || fetch.empty()) return false;
    return rt::to_number(fetch) == 1;
}

// The part-time hours of the salary row in force at a date, as the history gave them to one
// employee's computation, with the buffer and the error state the reading left. The history
// is one of the rows an employee's computation does not change (its reads are kept for the
// computation as well): while the computation lasts the same employee and date give the
// same hours.
struct KeptHistoryHours {
    std::string employee;
    rt::Date date;
    double hours = 0;
    rt::BufferCopy buffer;
    rt::ErrorState error;
};
struct KeptHistory {
    static constexpr std::size_t kBound = 32;
    unsigned long long scope = 0;
    std::vector<KeptHistoryHours> kept;

    // The hours kept in `now`'s computation (those of an earlier one are dropped).
    std::vector<KeptHistoryHours>& of(unsigned long long now) {
        if (scope != now) {
            kept.clear();
            scope = now;
        }
        return kept;
    }
};
KeptHistory& kept_history() {
    thread_local KeptHistory k;
    return k;
}

// The part-time hours of the employee's salary row in force at `date`, however late the row;
// 0 when no row is in force. Read from the history, or given again inside the employee's
// computation with the buffer and error state the reading left. The reading's own statement
// is not given again: every reader of the history sends its own before it reads, and nothing
// of the computation writes the history.
double history_hours(rt::Date date) {
    const unsigned long long scope = employee_reads::current();
    const bool keeps = scope != 0;
    std::vector<KeptHistoryHours>* kept = nullptr;
    if (keeps) {
        kept = &kept_history().of(scope);
        for (const KeptHistoryHours& k : *kept) {
            if (k.date == date && k.employee == EMP.EMPLEADO.str()) {
                HSL.put_back_buffer(k.buffer);
                rt::set_error(k.error.code, k.error.text, k.error.driver_message);
                return k.hours;
            }
        }
    }
    const std::uint64_t errors = rt::error_state_writes(), lines = rt::trace_lines_asked();
    const long failures = rt::failure_count();
    double n = 0;
    bool sent = false;
    {
        rt::OpenedHere hsl(HSL);
        const std::string statement = salary_history_sql(EMP.EMPLEADO.str());
        sent = HSL.send_sql(statement);
        if (!sent) traced_sql_stop(statement);
        while (HSL.next()) {
            if (HSL.F_AUMENTO > date) break;
            n = HSL.N_HRS_P;
        }
    }
    // Kept when the reading went through and said nothing.
    if (!keeps || !sent || rt::failure_count() != failures || rt::trace_lines_asked() != lines ||
        rt::error_state_writes() == errors) {
        return n;
    }
    if (kept->size() >= KeptHistory::kBound) kept->clear();
    KeptHistoryHours& k = kept->emplace_back();
    k.employee = EMP.EMPLEADO.str();
    k.date = date;
    k.hours = n;
    HSL.keep_buffer(k.buffer);
    k.error = rt::error_state();
    return n;
}

}  // namespace

double O_FACTOR(std::string_view working_day_type) {
    WorkingDaySwitches sw;
    double hours = sw.period_hours(working_day_type);
    if (!is_part_time_type(working_day_type)) return 1;
    return salary::guarded_quotient(EMP.N_HRS_P, hours, "O_FACTOR", EMP.EMPLEADO.str(),
                                    "horas del periodo");
}

double O_FACTOR_HSL(std::string_view working_day_type, rt::Date date) {
    WorkingDaySwitches sw;
    double hours = sw.period_hours(working_day_type);
    double f = 1;
    if (is_part_time_type(working_day_type)) {
        f = salary::guarded_quotient(EMP.N_HRS_P, hours, "O_FACTOR_HSL", EMP.EMPLEADO.str(),
                                     "horas del periodo");
    }
    if (date <= rt::no_date) return f;
    const std::string from_history = history_factor_switch.value();
    if (rt::upper_equals(rt::clip_view(from_history), "N")) return f;

    const double n = history_hours(date);
    // The history decides for every type of day: a full-time employee whose row gives
    // part-time hours works part time, a part-time one whose row gives none works full.
    if (n == 0) return 1;
    return salary::guarded_quotient(n, hours, "O_FACTOR_HSL", EMP.EMPLEADO.str(),
                                    "horas del periodo");
}

double O_FCTHSL(std::string_view employee, std::string_view load, std::string_view salary_type) {
    const std::string type = rt::upper(rt::clip(salary_type));
    if (type == "N" || type == "F" || type.empty() || type == "D" || type == "M" || type == "C" ||
        type == "I") {
        return 1;
    }
    // Paid by teaching hours: the share of a full period the load's hours make.
    rt::CString<5> CPTO_TOPE =
        LEERVSV("Liq:CptoTopeCat", 0, "Concepto tope hora catedra", "Alfanumerica", "");
    double cap = 0;
    rt::CString<5> cap_off;
    if (!CPTO_TOPE.blank()) {
        cap = rt::to_number(VARCPTGEN(CPTO_TOPE.str(), "No", "No", "TopeCat"));
        cap_off = VARCPTGEN(CPTO_TOPE.str(), "No", "No", "SinTope");
    }

    double carga = 0;
    {
        rt::OpenedHere empm(EMPM);
        std::string statement = "Select * FROM EMPM  WHERE  EMPM.EMPLEADO = " + FNSQLFMT(employee) +
                                " AND " + " EMPM.CNSEMPH = " + FNSQLFMT(load);
        if (!EMPM.send_sql(statement)) coded_stop(" ");
        while (EMPM.next()) {
            if (rt::to_number(EMPM.IND_FACTOR.str()) == 0) EMPM.FACTOR = 1;
            carga += EMPM.VALOR * EMPM.FACTOR;
        }
    }

    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    if (cap > 0 && cap_off.blank()) {
        // The load may be worth at most the cap in one period; the hours are cut to match.
        trace_line("--------FACTOR CATEDRA---------------------");
        double hourly = salary::guarded_quotient(HSL.SALARIO, period_hours, "O_FCTHSL", employee,
                                                 "TNM:HRS_DIA x TNM:DIAS_P");
        double worth = hourly * carga;
        if (worth > cap) worth = cap;
        double nueva =
            salary::guarded_quotient(worth, hourly, "O_FCTHSL", employee, "salario por hora");
        GLO.CARGAINI = nueva == carga ? 1 : rt::safe_divide(nueva, carga);
        carga = nueva;
    }
    return salary::guarded_quotient(carga, period_hours, "O_FCTHSL", employee,
                                    "TNM:HRS_DIA x TNM:DIAS_P");
}

double O_CALCHRSDIA(std::string_view payroll_type, std::string_view fetch,
                    std::string_view calling_procedure, std::uint8_t trace) {
    WorkingDaySwitches sw;
    rt::OpenedHere tnm(TNM);
    if (fetch_asked(fetch)) {
        TNM.clear();
        TNM.TIPO_NOM = rt::clip(payroll_type);
        if (!TNM.get(TNM.TNMLLAVE)) {
            trace_line("Tipo de Nomina no encontrada " + rt::clip(payroll_type));
            TNM.HRS_DIA = -1;
            return -1;
        }
        surcharges::put_working_time_again();
    }
    if (sw.part_time(EMP.JORNADA.str())) {
        TNM.HRS_DIA = sw.HRS_JOR;
        if (trace != 0) {
            trace_line(" Modificando las horas por Dia " + rt::num_text(TNM.HRS_DIA) +
                       " EMP:EMPLEADO " + EMP.EMPLEADO.str() + " Sys:TNMHrs_JOR " +
                       rt::num_text(sw.HRS_JOR) + " In:Proceso " + rt::clip(calling_procedure));
        }
    }
    return TNM.HRS_DIA;
}
