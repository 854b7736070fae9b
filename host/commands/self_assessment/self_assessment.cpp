// nomina self-assessment: the month's social-security self-assessment of a scope.
#include <string>

#include "data/globals.h"
#include "host/command.h"
#include "host/commands/self_assessment/selfassessment_command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "selfassessment/qirna.h"

namespace {

class SelfAssessment final : public host::Command {
  public:
    SelfAssessment()
        : Command({"self-assessment",
                   host::Stage::SelfAssessment,
                   10,
                   "calcular la autoliquidación de seguridad social de --anio y --mes: un "
                   "registro por empleado y afiliación de las entidades, sucursales y "
                   "servicios del alcance, reemplazando los anteriores de la selección, con las "
                   "novedades que ya dicen los registros del mes (vacaciones, ausencias, "
                   "incapacidades, ingresos, retiros y cambios de salario) llevadas antes al "
                   "registro de novedades junto a las de la oficina; requiere el derecho "
                   "Beno2:WinLQ (ver rights)",
                   "Beno2:Liquidar",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option(
            "--tipo-planilla", o_.form,
            "tipo de planilla del calendario: I (por omisión), N (corrección: carga la "
            "planilla I del mes que corrige), A o J");
        command.add_option("--alcance", o_.scope,
                           "Todos (por omisión), Sucursal, Empresa, \"Empresa Sucursal\", "
                           "\"Empresa Sucursal Servicio\" o Beneficiario");
        command.add_option("--entidad", o_.entities, "entidad del alcance (puede repetirse)");
        host::add_branch_option(command, o_.branches,
                                "sucursal de la entidad del alcance (puede repetirse)");
        command.add_option("--servicio", o_.services, "servicio del alcance (puede repetirse)");
        host::add_employee_option(command, o_.employee, "el empleado de --alcance Beneficiario");
        command.add_flag("--borrar-todo", o_.delete_all,
                         "borrar antes todos los registros del periodo (solo con Todos)");
        command.add_flag("--sin-cree", o_.without_cree, "no aplicar el CREE");
        host::add_classification_option(command, o_.classification,
                                        "clasificación del rango de empleados, como en la nómina");
        host::add_code_range_options(command, o_.from, o_.to, "primer código del rango",
                                     "último código del rango");
        command.add_flag("--json", o_.json,
                         "los registros en JSON por la salida estándar (el avance y el resumen "
                         "por la salida de errores)");
    }

    std::string check() const override {
        host::SelfAssessmentOptions checked = o_;
        std::string why;
        if (!host::check_self_assessment_options(checked, why)) return why;
        return {};
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina self-assessment --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override {
        std::string why;
        host::check_self_assessment_options(o_, why);  // the scope and form as written
        // The process window refuses a user without its right; the office is told here,
        // before anything runs.
        if (!host::may_run_self_assessment()) {
            return s.output.failure(host::missing_rights_text({"Beno2:WinLQ"}));
        }
        return host::run_self_assessment(o_, s.output.results(), s.output.err());
    }

  private:
    host::SelfAssessmentOptions o_;
};

const host::Registration<SelfAssessment> registered_self_assessment;

}  // namespace
