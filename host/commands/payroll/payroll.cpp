// nomina payroll: the payroll run of the period the period options name.
#include <string>

#include "data/roles.h"
#include "host/command.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "payroll/ruvak.h"
#include "runtime/text.h"

namespace {

// Puts the payroll run on the command line: the options bound in declare land in one shared
// PayrollOptions, check rejects a code range without its classification, and run passes the
// options to host::run_payroll once the rights test lets it through. The period is not among those
// options; run_payroll takes it from the globals, which must already be set.
class Payroll final : public host::Command {
  public:
    Payroll()
        : Command({"payroll",
                   host::Stage::Payroll,
                   10,
                   "liquidar la nómina del periodo (--tipo-nomina, --clase-nomina, --anio, --mes, "
                   "--periodo) para sus empleados, reemplazando los resultados anteriores del "
                   "periodo, y escribir un resumen",
                   "O_lqd",
                   {{"RUVAK", &RUVAK::INIT, &RUVAK::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_classification_option(
            command, o_.classification,
            "clasificación del rango: Área, Dpto, Oficio, \"Centro de costo\", Grupo, "
            "Subgrupo, Ubicación, Proyecto, \"Relación Laboral\", \"Relación "
            "Sindical\" (por omisión: ninguna, toda la nómina)");
        host::add_code_range_options(command, o_.from, o_.to, "primer código del rango",
                                     "último código del rango");
        command.add_flag("--json", o_.json,
                         "escribir el resultado de los empleados en JSON por la salida estándar "
                         "(el avance y el resumen por la salida de errores)");
    }

    std::string check() const override {
        // Trimmed because run_payroll also takes a classification of only spaces as the whole
        // payroll: --codigo-desde 100 alone is refused, while a classification without codes
        // passes.
        if ((!o_.from.empty() || !o_.to.empty()) && rt::trim(o_.classification).empty())
            return "--codigo-desde y --codigo-hasta necesitan --clasificacion (la clasificación "
                   "del rango)";
        return {};
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina payroll --db empresa.db --anio 2026 --mes 12 --periodo 1";
    }

    int run(host::Session& s) override {
        // A nonzero result becomes the exit status, before any payroll row is read or deleted.
        if (const int refused = host::refused_without_rights({data::kPayrollKey}, s.output))
            return refused;
        // This overload picks JSON or text by the output's own flag and does not read o_.json.
        return host::run_payroll(o_, s.output);
    }

  private:
    // The parser keeps references to these fields, so they must outlive parsing.
    host::PayrollOptions o_;
};

const host::Registration<Payroll> registered_commands_payroll;

}  // namespace
