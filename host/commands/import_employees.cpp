// nomina import-employees: the employees of a flat file of 143-character lines added with
// their affiliations ("Importación de Empleados").
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "data/globals.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/novelty_import.h"

namespace {

constexpr const char* kKey = "Beno2:ImpEMP";

class ImportEmployees final : public host::Command {
  public:
    ImportEmployees()
        : Command({"import-employees",
                   host::Stage::SelfAssessment,
                   19,
                   "importar los empleados nuevos de un archivo plano de líneas de 143 "
                   "caracteres con sus afiliaciones de pensión, salud y riesgos, cada línea en "
                   "una transacción; requiere el derecho Beno2:ImpEMP",
                   kKey,
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_file_option(command, file_, "el archivo de empleados")->required();
    }

    std::string example() const override {
        return "nomina import-employees --db empresa.db --archivo empleados.txt";
    }

    int run(host::Session& s) override {
        host::Output& output = s.output;
        std::ostream& out = output.text();
        if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kKey)) {
            return output.failure(host::missing_rights_text({kKey}));
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file_, ec)) {
            output.error("el archivo " + file_ + " no existe");
            return 2;
        }
        out << "Importación de empleados de " << file_ << "\n";
        const auto driver =
            host::run_window_in_batch(kKey,
                                      {rt::Act::type("?GLO:NOMB_ARH", file_),
                                       rt::Act::press("?Importar"), rt::Act::press("?Salir")},
                                      [] { BENO2::IMPEMP(); });

        const BENO2::EmployeeImport& r = BENO2::last_employee_import();
        out << "Líneas leídas: " << r.lines << "\n";
        out << "Empleados creados: " << r.created << "\n";
        out << "Empleados ya registrados (sin cambios): " << r.existing << "\n";
        out << "Afiliaciones creadas: " << r.affiliations << "\n";
        out << "Líneas con avisos o rechazadas: " << r.refused.size() << "\n";
        for (const std::string& line : r.refused) out << "  " << line << "\n";
        host::print_window_messages(*driver, out);
        if (r.ran && r.refused.empty()) return 0;
        if (rt::failure_count() == 0) rt::count_failure();
        return 1;
    }

  private:
    std::string file_;
};

const host::Registration<ImportEmployees> registered_import_employees;

}  // namespace
