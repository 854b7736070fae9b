// The hours of an exported line scaled to the hours the employee could work in the
// accounting period: working days less vacations, plus holidays, times the hours per day of
// his payroll type, shared among his flagged lines of the voucher in proportion.
#include "legal/export/hours.h"

#include <cstdint>
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/vacation.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// The debit hours of the flagged concepts of the line's employee, payroll and voucher in a
// month (0 when none).
double SUMA_HORAS(const rt::RecordSnapshot& line, const std::string& year, const std::string& month,
                  std::uint8_t trace) {
    // MCN's buffer is borrowed to read the line's key fields, then put back before the query, so a
    // caller in the middle of a pass over MCN keeps its row.
    McnTable& m = MCN;
    const rt::RecordSnapshot keep = m.snapshot();
    m.restore(line);
    const std::string sql =
        " SELECT SUM(HORAS) FROM MCN  WHERE EMPLEADO =" + FNSQLFMT(m.EMPLEADO.clip()) +
        " AND TIPO_NOM = " + FNSQLFMT(m.TIPO_NOM.clip()) +
        " AND CLASE_NOM = " + FNSQLFMT(m.CLASE_NOM.clip()) +
        " AND COMPROBANTE = " + FNSQLFMT(m.COMPROBANTE.clip()) + " AND ANO = " + FNSQLFMT(year) +
        " AND MES = " + FNSQLFMT(month) + " AND TIPO = " + FNSQLFMT("DB") +
        " AND HORAS IS NOT NULL " + " AND CONCEPTO IN ( " +
        " SELECT DISTINCT CONCEPTO  FROM CVR  " +
        " WHERE VARIABLE_ = " + FNSQLFMT("Exp:EnviarHoras") + " AND DATO = " + FNSQLFMT("C") +
        " ) ";
    m.restore(keep);
    if (trace != 0) trace_line(sql);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        rt::stop("Error al calcular Horas " + rt::driver_message());
        // A failed read looks the same to the caller as a month without hours.
        return 0;
    }
    double hours = 0;
    while (WDUM.next()) hours = rt::to_number(WDUM.C1.clip());
    return hours;
}

// True when the day falls in one of the employee's vacations (the return day does not).
bool VERIFICA_VAC(rt::Date day, std::uint8_t trace) {
    // The employee comes from EMP's buffer, which must be loaded before the call. The query runs
    // once for each day asked.
    const std::string sql =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
        " VAC.ESTADO <> " + FNSQLFMT("") + " ORDER BY VAC.ANO,VAC.CNS";
    if (trace != 0) trace_line("    Verifica VAC " + sql);
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return false;
    }
    bool found = false;
    while (VAC.next()) {
        if (VAC.ESTADO.clip().empty()) continue;
        if (trace != 0) {
            trace_line("    Evalua " + rt::format_date(day, "@D6.") + " vacaciones del " +
                       rt::format_date(VAC.F_SAL_R, "@D6.") + " al " +
                       rt::format_date(VAC.F_REG_R, "@D6."));
        }
        // The range is half open: leaving on the 10th and returning on the 15th covers the 10th to
        // the 14th. The loop goes on after a match, so the trace shows the remaining vacations
        // too.
        if (!found && VAC.F_SAL_R <= day && day < VAC.F_REG_R) {
            found = true;
            if (trace != 0) {
                trace_line("    encontro " + rt::format_date(day, "@D6.") + " vacaciones del " +
                           rt::format_date(VAC.F_SAL_R, "@D6.") + " al " +
                           rt::format_date(VAC.F_REG_R, "@D6."));
            }
        }
    }
    return found;
}

}  // namespace

std::int32_t CALCDIASFESTIVOSPORNOMINA(std::string_view klass, rt::Date from, rt::Date to,
                                       std::uint8_t trace) {
    // The calendar class and the date range are filtered in SQL; seniority and vacations are
    // checked afterwards against the employee in EMP's buffer.
    const std::string sql = " SELECT * FROM DNH  WHERE  DNH.CLASE = " + FNSQLFMT(klass) + " AND " +
                            " DNH.F_NOHABIL BETWEEN " + FNSQLFMT(from) + " AND " + FNSQLFMT(to) +
                            " AND " + " DNH.IND_FEST = " + FNSQLFMT("S");
    if (trace != 0) trace_line("--- Inicio Control de Vacaciones " + sql);
    rt::OpenedHere dnh(DNH);
    if (!DNH.send_sql(sql)) {
        rt::set_clipboard(sql);
        rt::stop(rt::driver_message() + " " + sql);
        return 0;
    }
    // The dates are collected first, so the read of DNH is finished before VERIFICA_VAC() starts a
    // query for each of them.
    std::vector<rt::Date> days;
    while (DNH.next()) {
        if (DNH.F_NOHABIL >= EMP.F_ANTIGUEDAD) days.push_back(DNH.F_NOHABIL);
    }
    std::int32_t count = 0;
    for (rt::Date d : days) {
        if (!VERIFICA_VAC(d, trace)) ++count;
    }
    if (trace != 0) trace_line("--- Fin Control de Vacaciones dias " + std::to_string(count));
    return count;
}

// Needs the period's row in CPC's buffer. It loads the line's employee and payroll type, narrows
// the period to the days of employment, counts the payable days in it and gives the line its share
// of their hours. The dates and concept it stores in GLO stay changed after it returns.
double CALCFACTORHORASEXP(const McnTable& line_record, double hours, std::uint8_t trace) {
    rt::OpenedHere vsy(VSY), emp(EMP), tnm(TNM);
    VSY.clear();
    if (!VSY.send_sql("SELECT * FROM VSY") || !VSY.next()) VSY.clear();
    if (hours == 0) return 0;
    // Copied before MCN's buffer is touched, since line_record may be MCN itself.
    const rt::RecordSnapshot line = line_record.snapshot();
    McnTable& m = MCN;
    const rt::RecordSnapshot keep = m.snapshot();
    m.restore(line);
    const std::string employee = m.EMPLEADO.clip();
    const std::string type = m.TIPO_NOM.clip();
    const std::string klass = m.CLASE_NOM.clip();
    m.restore(keep);
    EMP.clear();
    EMP.EMPLEADO = employee;
    EMP.get(EMP.EMPLLAVE);
    TNM.clear();
    TNM.TIPO_NOM = type;
    if (!TNM.get(TNM.TNMLLAVE)) return 0;
    GLO.F_INICIAL = CPC.FECHAINI;
    GLO.F_FINAL = CPC.FECHAFIN;
    {
        // The queues are lent for this one call and released at the end of the block.
        VacationQueues lent;
        O_VACACI(lent.queue());
    }
    GLO.TAB_C.buffer.CONCEPTO = VSY.CPTO_BAS.clip();
    if (trace != 0) {
        trace_line(" Antes de O_DiasLbNet glo:W_VAC = " + std::to_string(GLO.W_VAC) +
                   " Tbc:Concepto =" + GLO.TAB_C.buffer.CONCEPTO.str() + " CPC:FECHAINI " +
                   rt::format_date(CPC.FECHAINI, "@D6.") + " CPC:FECHAFIN " +
                   rt::format_date(CPC.FECHAFIN, "@D6.") + " EMP:ESTADO " + EMP.ESTADO.str() +
                   " EMP:F_RETIRO " + rt::format_date(EMP.F_RETIRO, "@D6.") + " EMP:F_INGRESO " +
                   rt::format_date(EMP.F_INGRESO, "@D6."));
    }
    // The period is cut to the employment: for 1 to 31 March, someone hired on the 10th and
    // retired on the 20th is counted from the 10th to the 20th.
    rt::Date start = CPC.FECHAINI, end = CPC.FECHAFIN;
    if (EMP.ESTADO.str() == "R" && EMP.F_RETIRO < end) end = EMP.F_RETIRO;
    if (EMP.F_INGRESO > start) start = EMP.F_INGRESO;
    const long since_hire = static_cast<long>(CPC.FECHAINI.day_number()) -
                            static_cast<long>(EMP.F_INGRESO.day_number());
    const std::string year = CPC.ANO.clip(), month = CPC.MES.clip();
    // Someone hired 1 to 29 days before the period may have had no hours exported for those days.
    // Hired on 20 January with a period from 1 February gives 12, so January is checked: without
    // flagged hours there, the count starts on 20 January, otherwise on 1 February.
    if (since_hire >= 1 && since_hire <= 29) {
        const long mm = static_cast<long>(rt::to_number(month));
        std::string py = year, pm;
        if (mm == 1) {
            py = std::to_string(static_cast<long>(rt::to_number(year)) - 1);
            pm = "12";
        } else {
            // Months are two-digit text in the query: "10" gives "09", and "01" of 2024 gives "12"
            // of 2023 in the branch above.
            pm = (mm - 1 < 10 ? "0" : "") + std::to_string(mm - 1);
        }
        // The sum keeps the line's own voucher and payroll, so hours under another voucher do not
        // count as previous ones.
        const double previous = SUMA_HORAS(line, py, pm, trace);
        start = previous == 0 ? EMP.F_INGRESO : CPC.FECHAINI;
        if (trace != 0) {
            trace_line(" Horasp " + rt::num_text(previous) +
                       " Tbc:Concepto =" + GLO.TAB_C.buffer.CONCEPTO.str() + " CPC:FECHAINI " +
                       rt::format_date(CPC.FECHAINI, "@D6.") + " CPC:FECHAFIN " +
                       rt::format_date(CPC.FECHAFIN, "@D6.") + " Fechainicio " +
                       rt::format_date(start, "@D6.") + " EMP:F_INGRESO " +
                       rt::format_date(EMP.F_INGRESO, "@D6."));
        }
    }
    long days = static_cast<long>(rt::truncate(O_DIASLBNET(start, end, "V", trace)));
    if (trace != 0) {
        trace_line(" Despues de O_DiasLbNet empleado " + employee + " Fechainicio " +
                   rt::format_date(start, "@D12") + " FechaFin " + rt::format_date(end, "@D12") +
                   " O_DiasLbNet " + std::to_string(days));
    }
    // Holidays are counted over the same adjusted dates as the working days; using the raw period
    // here would make the two counts disagree.
    days += CALCDIASFESTIVOSPORNOMINA(klass, start, end, trace);
    // Cut to whole hours: 22 days of 7.33 hours make 161.26, taken as 161.
    const double period_hours = rt::truncate(static_cast<double>(days) * TNM.HRS_DIA);
    const double total = rt::truncate(SUMA_HORAS(line, year, month, trace));
    if (trace != 0) {
        trace_line("Dias " + std::to_string(days) + " TotalHoras " + rt::num_text(total) +
                   " IN:HORAS " + rt::num_text(hours));
    }
    // Guards the division below. A total under one hour has been truncated to 0 and ends here as
    // well, as does a sum that could not be read.
    if (total <= 0) return 0;
    // With 20 working days, 2 holidays and 8 hours a day the period holds 176 hours; a line of 50
    // out of 200 flagged hours gets 176 * 0.25 = 44.
    return rt::round_to(period_hours * (hours / total), 0.01);
}
