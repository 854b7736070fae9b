#include "common/paid_periods.h"

#include <string>

#include "common/sql_literals.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace paid_periods {

namespace {

// The first period the statement gives (year, month, period, first and last day, state),
// or none; false when it failed.
bool paid_first_period(const std::string& sql, Period& found) {
    found = Period{};
    rt::OpenedHere work(WDUM);
    if (!WDUM.send_sql(sql)) return false;
    if (!WDUM.next()) {
        const bool ended = rt::error_code() == rt::kNoRecordAvailable;
        if (ended) rt::clear_error();
        return ended;
    }
    found.year = WDUM.C1.clip();
    found.month = WDUM.C2.clip();
    found.period = WDUM.C3.clip();
    found.first = rt::date_from_sql_text(WDUM.C4.clip());
    found.last = rt::date_from_sql_text(WDUM.C5.clip());
    found.closed = !WDUM.C6.clip().empty();
    // The read is left ended, as a statement read to its end leaves it.
    while (WDUM.next()) {
    }
    rt::clear_error();
    return true;
}

std::string paid_period_columns() {
    return "SELECT CPR.ANO, CPR.MES, CPR.PERIODO, CPR.F_INI, CPR.F_FIN, CPR.ESTADO FROM CPR ";
}

std::string paid_payroll_condition(std::string_view payroll_type, std::string_view payroll_class) {
    return " CPR.TIPO_NOM = " + FNSQLFMT(rt::clip(payroll_type)) +
           " AND CPR.CLASE_NOM = " + FNSQLFMT(rt::clip(payroll_class)) +
           " AND CPR.TIPOPERIODO = ''";
}

}  // namespace

bool holding(std::string_view payroll_type, std::string_view payroll_class, rt::Date day,
             Period& found) {
    return paid_first_period(paid_period_columns() + "WHERE" +
                                 paid_payroll_condition(payroll_type, payroll_class) +
                                 " AND CPR.F_INI <= " + FNSQLFMT(day) +
                                 " AND CPR.F_FIN >= " + FNSQLFMT(day) + " ORDER BY CPR.F_FIN DESC",
                             found);
}

bool last_paying(std::string_view employee, std::string_view payroll_type,
                 std::string_view payroll_class, Which which, Period& found) {
    const std::string code = FNSQLFMT(rt::clip(employee));
    const std::string results = "EXISTS (SELECT 1 FROM MLQ WHERE MLQ.EMPLEADO = " + code +
                                " AND MLQ.TIPO_NOM = CPR.TIPO_NOM AND MLQ.CLASE_NOM = CPR.CLASE_NOM"
                                " AND MLQ.ANO = CPR.ANO AND MLQ.MES = CPR.MES AND MLQ.PERIODO = "
                                "CPR.PERIODO)";
    // Its accumulations: those of a closing, or the history brought from the office's former
    // system for the months before its first payroll here, which has no results.
    const std::string accumulated = "EXISTS (SELECT 1 FROM ACU WHERE ACU.EMPLEADO = " + code +
                                    " AND ACU.TIPO_NOM = CPR.TIPO_NOM AND ACU.CLASE_NOM = "
                                    "CPR.CLASE_NOM AND ACU.ANO = CPR.ANO AND ACU.MES = CPR.MES "
                                    "AND ACU.PERIODO = CPR.PERIODO)";
    return paid_first_period(
        paid_period_columns() + "WHERE" + paid_payroll_condition(payroll_type, payroll_class) +
            (which == Which::ClosedOrAccumulated
                 ? " AND CPR.ESTADO <> '' AND (" + results + " OR " + accumulated + ")"
             : which == Which::Closed ? " AND CPR.ESTADO <> '' AND " + results
                                      : " AND CPR.ESTADO = '' AND " + results) +
            " ORDER BY CPR.F_FIN DESC",
        found);
}

}  // namespace paid_periods
