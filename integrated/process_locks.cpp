/*
 * Builds the lock requests of the two writing processes, and the text shown when one is refused.
 * Each request pairs the process's own scope, "MUA ..." or "PILA ...", with the month's payroll
 * units, so a run is kept apart both from its own kind and from the payroll it reads. The refusal
 * functions tell these cases apart by the prefix of the refused scope, so the prefixes here and in
 * the test must change together.
 */
#include "integrated/process_locks.h"

#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/lock_words.h"
#include "data/run_lock.h"
#include "data/writer_locks.h"

namespace TOSK4 {

std::vector<data::LockAsk> generation_locks(const std::string& year, const std::string& month,
                                            std::int32_t calendar, const std::string& branches,
                                            const std::string& classification,
                                            const std::string& employee) {
    // Without branches the condition matches no employee, so the request never widens to the whole
    // table.
    std::string employees = "1 = 0";
    if (!branches.empty()) {
        // The branches go in as given and must already be SQL literals; year, month and calendar
        // are formatted here.
        employees =
            "EMP.EMPLEADO IN (SELECT AMA.EMPLEADO FROM AMA WHERE AMA.ANO = " + FNSQLFMT(year) +
            " AND AMA.MES = " + FNSQLFMT(month) + " AND AMA.CNSCAT = " + FNSQLFMT(calendar) +
            " AND AMA.SUCURSAL IN (" + branches + ")";
        // The classification restricts the rows that name the employees.
        if (!classification.empty()) employees += " AND " + classification;
        employees += ")";
        // Stays outside the subquery because it tests EMP, while the classification tests AMA
        // columns.
        if (!employee.empty()) employees += " AND EMP.EMPLEADO = " + FNSQLFMT(employee);
    }
    // The same employees under the month's payroll, whose lines the generation reads.
    return {
        data::employee_units("MUA " + year + month + " CAT " + std::to_string(calendar), employees),
        data::month_payroll_units(year, month, employees)};
}

namespace {
// True when the locks were refused by a payroll of the month (or a run that holds its
// employees), not by another run of the process itself.
bool refused_by_month_payroll(const data::WriterLocks& locks) {
    // rfind with position 0 matches only at the start, so this is a prefix test.
    return locks.refused_by_holder() && locks.scope().rfind("MUA ", 0) != 0 &&
           locks.scope().rfind("PILA ", 0) != 0;
}
}  // namespace

std::string generation_refusal(const std::string& year, const std::string& month,
                               std::int32_t calendar, const data::WriterLocks& locks) {
    // Tested first, since a payroll holder also satisfies the next condition and would be reported
    // as another generation.
    if (refused_by_month_payroll(locks)) return locks.refusal();
    if (locks.refused_by_holder()) {
        return "otra generación del periodo " + year + "/" + month + " y el calendario " +
               std::to_string(calendar) + " está en curso con " +
               std::to_string(locks.holder().shared) + " de sus empleados (" +
               data::holder_text(locks.holder()) + "); " + data::wait_advice(locks.holder()) +
               " o genere otras sucursales";
    }
    // No holder refused the locks, so the text gives the reason the attempt failed.
    return "no se pudo tomar el bloqueo de la generación: " + locks.why();
}

std::vector<data::LockAsk> pila_file_locks(const std::string& year, const std::string& month,
                                           std::int32_t calendar, const std::string& branch) {
    // The branch is the unit within the scope, so two branches of one period ask for different
    // units. The payroll request carries no employee condition, unlike the generation's.
    return {data::one_unit("PILA " + year + month + " CAT " + std::to_string(calendar), branch),
            data::month_payroll_units(year, month)};
}

std::string pila_file_refusal(const std::string& year, const std::string& month,
                              const std::string& branch, const data::WriterLocks& locks) {
    // Same order as in generation_refusal: payroll holder, then another export, then a failure
    // without a holder.
    if (refused_by_month_payroll(locks)) return locks.refusal();
    if (locks.refused_by_holder()) {
        return "otra exportación del periodo " + year + "/" + month + " para la sucursal " +
               branch + " está en curso (" + data::holder_text(locks.holder()) + "); " +
               data::wait_advice(locks.holder());
    }
    return "no se pudo tomar el bloqueo de la exportación: " + locks.why();
}

}  // namespace TOSK4
