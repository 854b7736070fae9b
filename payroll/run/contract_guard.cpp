// The contract guard after each employee's concepts: his finished lines of the period read
// again against his contract by the guard (guard/), which shares nothing with the concepts;
// each breach is a counted failure with its trace line, and the run ends non-zero.
#include "guard/contract_guard.h"

#include <string>
#include <vector>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/tnm.h"
#include "payroll/contract_checks.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/errors.h"
#include "runtime/storage.h"

namespace payroll_run {

void Run::START_CONTRACT_GUARD(ContractGuard& guard) {
    guard.period.payroll_type = TIPO;
    guard.period.payroll_class = CLASE;
    guard.period.year = ANO;
    guard.period.month = MES;
    guard.period.period = PRD;
    guard.period.first = F_INICIAL;
    guard.period.last = F_FINAL;
    guard.period.hours_per_day = TNM.HRS_DIA;
    guard.ready = contract_guard::read_pay_rules(guard.period, guard.rules);
    if (!guard.ready && !rt::storage_failed()) {
        trace_line("GUARDA DEL CONTRATO: no se pudo leer la configuración de los conceptos: " +
                   rt::error_text() + " " + rt::driver_message());
        RUVAK::report_run_failure("", "", GLO.F_INICIAL,
                                  "la guarda del contrato no revisó la liquidación: no se pudo "
                                  "leer la configuración de los conceptos: " +
                                      rt::error_text());
        rt::clear_error();
    }
}

void Run::CHECK_CONTRACT(const ContractGuard& guard, const std::string& employee) {
    if (!guard.ready || rt::storage_failed()) return;
    std::vector<contract_guard::Breach> found;
    if (!contract_guard::check_period_pay(guard.rules, guard.period, employee, found)) {
        if (rt::storage_failed()) return;
        trace_line("GUARDA DEL CONTRATO: empleado " + employee +
                   ": no se pudieron leer sus líneas del periodo: " + rt::driver_message());
        RUVAK::report_run_failure(
            employee, "", GLO.F_INICIAL,
            "la guarda del contrato no revisó sus líneas del periodo: " + rt::driver_message());
        rt::clear_error();
        return;
    }
    for (const contract_guard::Breach& b : found) RUVAK::note_contract_breach(b);
}

}  // namespace payroll_run
