// nomina settlement: the final settlements of the pending headers, of the postponed ones,
// or of one header.
#include <limits>
#include <string>

#include "data/roles.h"
#include "host/command.h"
#include "host/commands/settlement/settlement_command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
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
                   "alto con el motivo; o aprueba la de un empleado para contabilizarla "
                   "(--aprobar, --desaprobar)",
                   "Ldfnw",
                   {{"ZELOT", &ZELOT::INIT, &ZELOT::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_flag(host::option_names("--aplazadas"), o_.postponed,
                         "los encabezados aplazados (estado X) en vez de los pendientes");
        command.add_option(host::option_names("--empleado"), o_.employee,
                           "solo el encabezado pendiente de este empleado");
        command.add_flag("--aprobar", o_.approve,
                         "aprobar la liquidación calculada del empleado (--empleado) para que "
                         "se contabilice");
        command.add_flag("--desaprobar", o_.disapprove,
                         "retirar la aprobación de la liquidación del empleado mientras no esté "
                         "contabilizada");
        command
            .add_option(host::option_names("--encabezado"), o_.header,
                        "solo el encabezado de este número (LQE.CNS)")
            ->type_name("ENTERO")
            ->check(host::in_range(1L, std::numeric_limits<long>::max(), "POSITIVO"));
        command.add_option(host::option_names("--concepto"), o_.concept_code,
                           "solo este concepto (las demás líneas quedan como están)");
        command.add_option(host::option_names("--fecha"), o_.date,
                           "la fecha del proceso, AAAA-MM-DD (por omisión: la del retiro para "
                           "un solo empleado o encabezado; hoy para los demás)");
        command.add_flag("--json", o_.json,
                         "los resultados en JSON por la salida estándar (el avance y el resumen "
                         "por la salida de errores)");
    }

    std::string check() const override {
        if (!o_.employee.empty() && o_.header > 0)
            return "--empleado y --encabezado no van juntos: indique uno de los dos";
        if (o_.approve && o_.disapprove) return "--aprobar o --desaprobar, no ambos";
        if ((o_.approve || o_.disapprove) && o_.employee.empty() && o_.header == 0)
            return std::string(o_.approve ? "--aprobar" : "--desaprobar") +
                   " necesita --empleado (o --encabezado): la liquidación de quién";
        if ((o_.approve || o_.disapprove) &&
            (o_.postponed || !o_.concept_code.empty() || !o_.date.empty() || o_.json))
            return "--aprobar y --desaprobar solo van con --empleado o --encabezado";
        return {};
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina settlement --db empresa.db --fecha 2026-12-17";
    }

    int run(host::Session& s) override {
        if (o_.approve || o_.disapprove) {
            if (const int refused =
                    host::refused_without_rights({data::kSettlementApprovalKey}, s.output))
                return refused;
            return host::run_settlement_approval(o_, s.output);
        }
        if (const int refused = host::refused_without_rights({data::kSettlementKey}, s.output))
            return refused;
        return host::run_settlement(o_, s.output);
    }

  private:
    host::SettlementOptions o_;
};

const host::Registration<Settlement> registered_commands_settlement;

}  // namespace
