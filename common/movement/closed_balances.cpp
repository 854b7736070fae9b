// What the employees' loans and garnishment orders still owe, kept by the periods closed: the
// closing of a payroll period adds to each loan what the period deducted of its capital (and
// counts the instalment), to each order what it deducted under the order's concept, and ends
// a loan paid whole; reopening the period takes the same back. What a computed period not yet
// closed deducted is read from its movement.
#include <string>
#include <string_view>

#include "common/movement.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// The movement lines of the period in GLO that count as taken from the pay: a pending
// deduction (state "1") was not.
std::string period_lines() {
    return "MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
           " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
           " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
           " AND MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) +
           " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) + " AND MLQ.ESTADO <> " + FNSQLFMT("1");
}

// The lines of a loan's capital: its number, its employee, the capital concept of its class.
const char* const kLoanLine =
    " AND MLQ.N_PRESTAMO = MSP.N_PRESTAMO AND MLQ.EMPLEADO = MSP.EMPLEADO AND MLQ.CONCEPTO = "
    "(SELECT CMP.CPTO_K FROM CMP WHERE CMP.CLASE_PRE = MSP.CLASE_PRE)";

// The lines of an order: its employee and concept, the novelty naming it by its code or by
// its number.
const char* const kOrderLine =
    " AND MLQ.EMPLEADO = EBE.EMPLEADO AND MLQ.CONCEPTO = EBE.CONCEPTO AND (MLQ.N_PRESTAMO = "
    "EBE.EMBARGO OR MLQ.N_PRESTAMO = CAST(EBE.CNSEBE AS VARCHAR(12)))";

bool run(const std::string& statement, std::string& why) {
    rt::Connection& c = rt::thread_connection();
    if (c.exec(statement)) return true;
    why = rt::driver_message();
    return false;
}

}  // namespace

bool pay_down_closed_balances(bool closing, std::string& why) {
    const std::string sign = closing ? " + " : " - ";
    const std::string lines = period_lines();
    const std::string loan_sum =
        "COALESCE((SELECT SUM(MLQ.VALOR) FROM MLQ WHERE " + lines + kLoanLine + "), 0)";
    const std::string loan_touched =
        " WHERE EXISTS (SELECT 1 FROM MLQ WHERE " + lines + kLoanLine + " AND MLQ.VALOR > 0)";
    // The loan's capital paid and its instalments taken; a loan paid whole ends ("2"), and
    // one given back what it owed is in force again.
    if (!run("UPDATE MSP SET ACUM_PAG = ACUM_PAG" + sign + loan_sum + ", CUOTAS_PAG = CUOTAS_PAG" +
                 sign + "1" + loan_touched,
             why))
        return false;
    if (!run("UPDATE MSP SET ESTADO = " + FNSQLFMT(closing ? "2" : "1") + loan_touched +
                 " AND MSP.MONTO_T > 0 AND " +
                 (closing ? "MSP.ACUM_PAG >= MSP.MONTO_T AND MSP.ESTADO = " + FNSQLFMT("1")
                          : "MSP.ACUM_PAG < MSP.MONTO_T AND MSP.ESTADO = " + FNSQLFMT("2")),
             why))
        return false;
    const std::string order_sum =
        "COALESCE((SELECT SUM(MLQ.VALOR) FROM MLQ WHERE " + lines + kOrderLine + "), 0)";
    return run("UPDATE EBE SET PAG_ACM = PAG_ACM" + sign + order_sum +
                   " WHERE EXISTS (SELECT 1 FROM MLQ WHERE " + lines + kOrderLine + ")",
               why);
}

double loan_taken_in_open_periods(std::string_view loan, std::string_view employee,
                                  std::string_view concept_code, bool before_this_period) {
    // The open periods first, then the employee's lines of each sought in the movement's
    // period index: from his lines, every period the office keeps was read.
    std::string statement =
        "SELECT SUM(MLQ.VALOR) FROM CPR CROSS JOIN MLQ WHERE MLQ.N_PRESTAMO = " +
        FNSQLFMT(rt::clip(loan)) + " AND MLQ.EMPLEADO = " + FNSQLFMT(rt::clip(employee)) +
        " AND MLQ.CONCEPTO = " + FNSQLFMT(rt::clip(concept_code)) + " AND MLQ.ESTADO <> " +
        FNSQLFMT("1") +
        " AND CPR.TIPO_NOM = MLQ.TIPO_NOM AND CPR.CLASE_NOM = MLQ.CLASE_NOM AND CPR.ANO = "
        "MLQ.ANO AND CPR.MES = MLQ.MES AND CPR.PERIODO = MLQ.PERIODO AND CPR.ESTADO = " +
        FNSQLFMT(" ");
    if (before_this_period) {
        // Only the periods that end before the one in GLO begins: a later period computed
        // ahead is computed again after this one, and takes its instalment then.
        statement += " AND CPR.F_FIN < (SELECT CUR.F_INI FROM CPR CUR WHERE CUR.TIPO_NOM = " +
                     FNSQLFMT(GLO.TIPO_NOM.clip()) +
                     " AND CUR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
                     " AND CUR.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                     " AND CUR.MES = " + FNSQLFMT(GLO.MES.clip()) +
                     " AND CUR.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) + ")";
    }
    rt::OpenedHere wdum(WDUM);
    double taken = 0;
    if (WDUM.send_sql(statement) && WDUM.next()) taken = rt::to_number(WDUM.C1.clip());
    rt::clear_error();
    return taken > 0 ? taken : 0;
}
