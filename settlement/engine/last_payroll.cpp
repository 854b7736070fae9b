// Before a header is computed: the days the payroll's own periods paid the leaver. A
// closed period that paid him after the header's last payroll moves it on, so that the
// settlement never pays a day again; a payroll not yet closed that pays or paid him days the
// settlement would pay leaves the header to wait for its closing.
#include <string>

#include "common/paid_periods.h"
#include "common/trace.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/engine/ldfnw.h"

namespace settlement {

namespace {

std::string last_payroll_day_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}

}  // namespace

void Ldfnw::last_payroll_paid() {
    // A reliquidation settles the days its original settled.
    if (!LQE.INDRELIQ.blank()) return;
    std::string type, cls;
    {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = LQE.EMPLEADO.str();
        // A missing employee is the check's to name.
        if (!EMP.get(EMP.EMPLLAVE)) {
            rt::clear_error();
            return;
        }
        type = EMP.TIPO_NOM.clip();
        cls = EMP.CLASE_NOM.clip();
    }
    const rt::Date retired = LQE.F_RETIRO;
    const std::string employee = LQE.EMPLEADO.clip();
    paid_periods::Period closed, open, last;
    if (!paid_periods::last_paying(employee, type, cls, paid_periods::Which::Closed, closed) ||
        !paid_periods::last_paying(employee, type, cls, paid_periods::Which::Open, open)) {
        give_up_header("no se pudieron leer los periodos de nómina que le pagaron: " +
                       rt::driver_message());
        return;
    }
    if (closed.found()) {
        const rt::Date paid_to = closed.last < retired ? closed.last : retired;
        if (!LQE.F_ULP || LQE.F_ULP < paid_to) {
            trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + employee +
                       ": la nómina cerrada " + closed.shown() + " le pagó hasta el " +
                       last_payroll_day_text(paid_to) +
                       "; la liquidación paga desde el día siguiente");
            LQE.F_ULP = paid_to;
            LQE.PER_PRO_ULP = closed.joined();
        }
    }
    // The header's last payroll, when it pays him more than any closed one did.
    const std::string named = rt::clip(LQE.PER_PRO_ULP.str());
    const bool beyond_closed = LQE.F_ULP && (!closed.found() || LQE.F_ULP > closed.last);
    if (beyond_closed && named.size() >= 7) {
        if (!paid_periods::holding(type, cls, LQE.F_ULP, last)) {
            give_up_header("no se pudo leer el calendario de nómina: " + rt::driver_message());
            return;
        }
        if (last.found() && !last.closed && last.joined() == named) {
            reject_with("la nómina " + last.shown() + ", que le paga hasta el " +
                        last_payroll_day_text(LQE.F_ULP) +
                        ", no está cerrada: liquídela y ciérrela antes de la liquidación "
                        "definitiva");
            rt::count_failure();
            return;
        }
    }
    // A payroll still open that computed him for days the settlement pays (without a last
    // payroll the settlement pays no salary days).
    if (LQE.F_ULP && open.found() && open.first <= retired && open.last > LQE.F_ULP) {
        reject_with("la nómina " + open.shown() + " lo liquidó y no está cerrada: ciérrela, o " +
                    "liquídela de nuevo, antes de la liquidación definitiva");
        rt::count_failure();
    }
}

}  // namespace settlement
