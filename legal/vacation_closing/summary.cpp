#include <string>
#include <vector>

#include "common/money.h"
#include "data/run_lock.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/period_words.h"
#include "runtime/text.h"

namespace TOSK {

namespace {

// A period's status as the office reads it (the window's list keeps the status itself).
std::string status_words(const std::string& status) {
    if (status == "Ok Procesado") return "procesado";
    if (status == "No Procesado") return "no procesado";
    return status;
}

}  // namespace

std::vector<std::string> vacation_closing_lines(const VacationClosingRun& run) {
    std::vector<std::string> out = {
        "Agrupación de pagos (Tosk:AgrupacionECSE): " +
        (run.grouping.empty() ? std::string("sin agrupación, nada que aplicar") : run.grouping)};
    for (const VacationClosingPeriod& p : run.periods) {
        out.push_back("  Periodo " + rt::clip(p.type) + "/" + rt::clip(p.klass) + " de " +
                      rt::period_words(p.year, p.month, p.period) + ": " + status_words(p.status) +
                      (p.valid ? "" : " (periodo no definido en el calendario)") +
                      (p.closed_before ? " (ya cerrado por un cierre anterior)" : "") +
                      (p.undone ? " (deshecho: los saldos quedan como estaban)" : "") +
                      "; empleados " + std::to_string(p.employees) + ", saldos " +
                      std::to_string(p.balances) + ", aplicado " + amounts::money(p.applied));
    }
    if (run.periods.empty()) out.push_back("  ningún periodo");
    return out;
}

std::vector<std::string> vacation_closing_summary(const VacationClosingRun& run,
                                                  const std::string& year, const std::string& month,
                                                  long failures) {
    std::vector<std::string> out = {"Cierre de consolidado de vacaciones de " + year + "/" + month};
    if (!run.ran || !run.refusal.empty()) {
        out.push_back("Cierre no realizado: " + (run.refusal.empty()
                                                     ? std::string("no se pulsó Aceptar")
                                                     : rt::trim(run.refusal)));
    } else {
        for (std::string& line : vacation_closing_lines(run)) out.push_back(std::move(line));
        long balances = 0;
        for (const VacationClosingPeriod& p : run.periods) balances += p.balances;
        if (balances == 0)
            out.push_back(
                "Nada que hacer: ningún pago de los periodos tocó un saldo de "
                "vacaciones abierto");
    }
    out.push_back("Fallas contadas en el cierre: " + std::to_string(failures));
    return out;
}

}  // namespace TOSK
