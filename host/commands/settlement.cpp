// nomina settlement: the final settlements of the pending headers, of the postponed ones,
// or of one header.
#include <limits>
#include <string>

#include "host/command.h"
#include "host/settlement_command.h"
#include "settlement/zelot.h"

namespace {

class Settlement final : public host::Command {
  public:
    Settlement()
        : Command({"settlement",
                   host::Stage::FinalSettlement,
                   10,
                   "calcular las liquidaciones definitivas: todos los encabezados pendientes "
                   "(estado en blanco, 0 o 1), o los aplazados, o el de un empleado o número; "
                   "muestra cada encabezado calculado con sus líneas y los que se pasaron por "
                   "alto con el motivo",
                   "Ldfnw",
                   {{"ZELOT", &ZELOT::INIT, &ZELOT::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_flag("--postponed", o_.postponed,
                         "los encabezados aplazados (estado X) en vez de los pendientes");
        command.add_option("--employee", o_.employee,
                           "solo el encabezado pendiente de este empleado");
        command.add_option("--header", o_.header, "solo el encabezado de este número (LQE.CNS)")
            ->type_name("ENTERO")
            ->check(host::in_range(1L, std::numeric_limits<long>::max(), "POSITIVO"));
        command.add_option("--concept", o_.concept_code,
                           "solo este concepto (las demás líneas quedan como están)");
        command.add_option("--date", o_.date,
                           "la fecha del proceso, AAAA-MM-DD (por omisión: hoy)");
        command.add_flag("--json", o_.json,
                         "los resultados en JSON por la salida estándar (el avance y el resumen "
                         "por la salida de errores)");
    }

    std::string check() const override {
        if (!o_.employee.empty() && o_.header > 0)
            return "--employee y --header no van juntos: indique uno de los dos";
        return {};
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina settlement --db empresa.db --date 17/12/2026";
    }

    int run(host::Session& s) override { return host::run_settlement(o_, s.output); }

  private:
    host::SettlementOptions o_;
};

const host::Registration<Settlement> registered_commands_settlement;

}  // namespace
