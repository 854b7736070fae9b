// The run a window starts, under the lock of what it computes: two offices running the same
// period's employees at once are kept apart, disjoint employees go side by side.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/run_lock.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "selfassessment/computation/windows/windows.h"

namespace QIRNA {

LockRefusal last_lock_refusal;
const rt::KeptPerRun kept_last_lock_refusal(last_lock_refusal);

namespace {

// The employees of the selection, as a condition over EMP.
std::string employees_of_selection() {
    std::string codes;
    for (const QlaEntry& q : MOD.QLA.entries()) {
        const std::string e = rt::clip(q.EMPLEADO.str());
        if (e.empty()) continue;
        codes += (codes.empty() ? "" : ",") + FNSQLFMT(e);
    }
    if (!codes.empty()) return " EMP.EMPLEADO IN (" + codes + ")";
    const std::string filter = rt::clip(GLO.FILTRADO.str());
    return filter.empty() ? std::string(" 1 = 1") : filter;
}

void refuse(const std::string& message, bool failed) {
    last_lock_refusal = {message, failed};
    rt::count_failure();
    show_notice(message, "Atención", rt::Icon::Hand);
}

}  // namespace

bool run_selection() {
    last_lock_refusal = LockRefusal{};
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    const std::string process = "Beno2:Liquidar";
    const std::string scope =
        process + " " + year + "-" + month + " calendario " + rt::num_text(MOD.CNSCAT);
    data::RunLock lock;
    const auto outcome = lock.take(rt::thread_connection(), process, scope, WEP.USUARIO.clip(),
                                   employees_of_selection());
    if (outcome == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = lock.holder();
        const std::string other = h.process == data::kImportProcess
                                      ? "una importación de datos de sus empleados"
                                      : "otra autoliquidación de " + year + "/" + month;
        refuse("AUTOLIQUIDACION NO REALIZADA: " + other + " está en curso con " +
                   std::to_string(h.shared) + " de sus empleados (" + data::holder_text(h) + "); " +
                   data::wait_advice(h) + " o liquide otros empleados",
               false);
        return false;
    }
    if (outcome == data::RunLock::Outcome::Failed) {
        refuse("no se pudo tomar el bloqueo de la autoliquidación: " + lock.why(), true);
        return false;
    }
    // The employees' payroll of the month, whose lines the run reads, never still computing.
    data::WriterLocks payrolls;
    const auto payroll_outcome =
        payrolls.take(process, {data::month_payroll_units(year, month, employees_of_selection())});
    if (payroll_outcome != data::WriterLocks::Outcome::Taken) {
        refuse((payrolls.refused_by_holder() ? "AUTOLIQUIDACION NO REALIZADA: " : "") +
                   payrolls.refusal(),
               payroll_outcome == data::WriterLocks::Outcome::Failed);
        return false;
    }
    // The month's readers (the return, the PILA file, the reports, the closing) wait
    // outside while the records are rewritten, and this run waits for those inside.
    data::MonthRecordsLock month_lock;
    const auto month_outcome =
        month_lock.take(rt::thread_connection(), data::MonthRecordsLock::Side::Writer, process,
                        year, month, WEP.USUARIO.clip());
    if (month_outcome == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = month_lock.holder();
        // The reader named by what it does, never by its process's code.
        refuse("AUTOLIQUIDACION NO REALIZADA: " +
                   (h.process.empty()
                        ? std::string("otra ejecución")
                        : data::process_named(h.process) + " (" + data::holder_text(h) + ")") +
                   " lee los registros de autoliquidación de " + year + "/" + month +
                   data::waiting_words(h),
               false);
        return false;
    }
    // Marked unfinished before a record is deleted; the mark goes only when the run ends
    // whole, so that a run killed or stopped leaves the month refused by its readers.
    if (month_outcome == data::RunLock::Outcome::Failed ||
        !month_lock.mark_unfinished(MOD.CNSCAT, employees_of_selection())) {
        refuse("no se pudo tomar el bloqueo de los registros del mes: " + month_lock.why(), true);
        return false;
    }
    BENO2::LIQUIDAR();
    if (!MOD.run.interrupted && !month_lock.clear_unfinished()) {
        refuse("la autoliquidación terminó pero no se pudo quitar la marca de mes sin terminar: " +
                   month_lock.why(),
               true);
    }
    return true;
}

}  // namespace QIRNA
