// A court's garnishment order binds every pay while it stands (art. 154-156 CST), whether or
// not the period's novelties name it: each order of the employee in force over the period
// that no novelty names becomes a novelty of the run of its concept, at the order's own
// percentage of the garnishable pay, for the garnishment policy to deduct like a reported
// one. A novelty naming the order (by its code or its number) changes it for the period, a
// value of 0 suspending it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/queues_movement.h"
#include "data/tables/ebe.h"
#include "data/tables/emp.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_standing(std::string_view s) {
    return rt::upper(rt::clip(s));
}

struct Order {
    std::string code, concept_code;
    std::int32_t number = 0;
    double percentage = 0;
};

}  // namespace

std::string garnishments_statement(std::string_view employee) {
    return "SELECT * FROM EBE WHERE EBE.EMPLEADO = " + FNSQLFMT(employee) + " ORDER BY EBE.CNSEBE";
}

void Run::ADD_STANDING_ORDERS() {
    standing_orders.clear();
    if (up_standing(GLO.TIPNMN.str()) != "N") return;
    // A retired employee's pending settlement deducts its own; one leaving in the period,
    // as his novelties are.
    if (Ret == 1) return;
    if (Ret == 2 && !cut_at_retirement) {
        const std::string c = up_standing(CTROLRET);
        if (c != "S" && c != "H" && c != "X") return;
    }
    const std::string employee = EMP.EMPLEADO.clip();
    const rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    std::vector<Order> orders;
    {
        rt::OpenedHere ebe(EBE);
        if (!EBE.send_sql(garnishments_statement(employee))) {
            rt::clear_error();
            return;
        }
        while (EBE.next()) {
            // Active ("A", or no state recorded), started by the period's end, not yet
            // deducted whole, a percentage of the pay: an order of a fixed value is deducted
            // by the novelty that reports its instalment.
            const std::string state = up_standing(EBE.ESTADO.str());
            if (!state.empty() && state != "A") continue;
            if (EBE.F_INI > to) continue;
            if (EBE.SLD_MXM > 0 && EBE.PAG_ACM >= EBE.SLD_MXM) continue;
            if (up_standing(EBE.FORMA_D.str()) != "D" || !(EBE.POR_MAX > 0)) continue;
            orders.push_back({EBE.EMBARGO.clip(), EBE.CONCEPTO.clip(), EBE.CNSEBE, EBE.POR_MAX});
        }
        rt::clear_error();
    }
    for (const Order& o : orders) {
        bool named = false;
        for (const TabNEntry& n : GLO.TAB_N.entries()) {
            if (rt::clip(n.CONCEPTO.str()) != o.concept_code) continue;
            const std::string loan = n.N_PRESTAMO.clip();
            if (up_standing(loan) == up_standing(o.code) ||
                (!loan.empty() && rt::to_number(loan) == o.number))
                named = true;
        }
        if (named) continue;
        TabNEntry& t = start_run_novelty(o.concept_code, from, to);
        t.VALOR = o.percentage;
        t.N_PRESTAMO = o.code;
        add_run_novelty();
        standing_orders.push_back({o.code, o.concept_code});
        trace_line("Empleado " + employee + " orden de embargo " + o.code + ": sin novedad en el " +
                   "periodo, se descuenta por la orden, el " + rt::num_text(o.percentage) +
                   " % por el concepto " + o.concept_code);
    }
}

}  // namespace payroll_run
