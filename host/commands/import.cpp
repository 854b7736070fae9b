// nomina import: a company's own data brought in from a CSV file (employees, salary
// history, ...), checked whole before anything is written and written in one transaction.
#include "setup/import/import.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "data/roles.h"
#include "host/command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"

namespace {

class Import final : public host::Command {
  public:
    Import()
        : Command({"import",
                   host::Stage::Administration,
                   24,
                   "traer los datos de la compañía desde un archivo CSV (TIPO: " +
                       import::type_names() +
                       "): se revisa entero y, si no tiene fallas, se escribe en una sola "
                       "transacción; --validar solo lo revisa",
                   "Nomina:Importar",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("TIPO", type_, "el tipo de archivo: " + import::type_names())
            ->required();
        command.add_option("ARCHIVO", file_, "el archivo CSV (UTF-8, separado por ; o ,)")
            ->required();
        command.add_flag("--validar", only_check_, "solo revisar el archivo, sin escribir nada");
        command.add_flag("--reemplazar", replace_,
                         "cambiar las filas que ya existen con los valores del archivo (sin "
                         "esta opción un archivo que cambia una fila existente se rechaza)");
        command.add_flag("--reemplazar-clases", replace_kinds_,
                         "el archivo es el juego entero de sus clases (en reglas-contables, cada "
                         "comprobante con su fuente): como --reemplazar, y además se quitan las "
                         "filas de esas clases que el archivo no trae, con sus partes de cuenta");
    }

    std::string example() const override {
        return "nomina import --db empresa.db empleados empleados.csv --validar";
    }

    std::string check() const override {
        if (!import::layout(type_)) {
            return "tipo de archivo desconocido: " + type_ + " (tipos: " + import::type_names() +
                   ")";
        }
        if (replace_kinds_ && import::layout(type_)->kinds.empty()) {
            return std::string("--reemplazar-clases no sirve para ") +
                   import::layout(type_)->spanish + ": sus filas no tienen clase";
        }
        std::ifstream in(file_, std::ios::binary);
        if (!in || std::filesystem::is_directory(file_)) {
            return "no se puede leer el archivo " + file_;
        }
        return {};
    }

    int run(host::Session& s) override {
        const import::Layout& layout = *import::layout(type_);
        // A database made by an older build gains the rights its roles give today (the
        // standard configuration's, the administrator's).
        if (!data::install_standard_roles(host::kRightsApplication))
            return s.output.failure("no se pudieron escribir los roles: " + rt::driver_message());
        // Each file under the right of the stage whose data it holds.
        if (const int refused =
                host::refused_without_rights({import::import_right(layout)}, s.output))
            return refused;
        std::ifstream in(file_, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string user = s.options.user.empty() ? "IMPORTACION" : s.options.user;
        const import::Result r =
            import::import_text(layout, text, !only_check_, user, replace_, false, replace_kinds_);
        std::ostream& out = s.output.text();
        if (!r.held_by.empty()) {
            s.output.error(r.held_by +
                           "; nada se escribió: vuelva a importar el archivo cuando "
                           "termine");
            return 4;
        }
        if (r.refused) {
            s.output.error(
                "otra importación está escribiendo en la base de datos; nada se "
                "escribió: vuelva a intentarlo cuando termine (" +
                r.storage_error + ")");
            return 4;
        }
        if (!r.faults.empty()) {
            for (const import::Fault& f : r.faults) s.output.failure(file_ + ": " + f.text());
            out << "El archivo " << file_ << " (" << layout.description << ") tiene "
                << host::count(static_cast<long long>(r.faults.size()))
                << (r.faults.size() == 1 ? " falla" : " fallas") << ": no se escribió nada.\n";
            return 1;
        }
        if (!r.storage_error.empty()) {
            s.output.error("la base de datos no aceptó la importación y se deshizo entera: " +
                           r.storage_error);
            return 5;
        }
        if (only_check_) {
            out << "El archivo " << file_ << " (" << layout.description << ", "
                << host::count(r.rows) << (r.rows == 1 ? " fila" : " filas")
                << ") no tiene fallas; no se escribió nada (--validar).\n";
            return 0;
        }
        out << "Importado " << file_ << " (" << layout.description << "): " << host::count(r.rows)
            << (r.rows == 1 ? " fila" : " filas") << " (nuevas: " << host::count(r.added)
            << ", cambiadas: " << host::count(r.changed)
            << ", sin cambios: " << host::count(r.unchanged);
        if (replace_kinds_) {
            out << ", quitadas: " << host::count(r.removed)
                << " y sus partes de cuenta: " << host::count(r.removed_dependents);
        }
        out << ").\n";
        return 0;
    }

  private:
    std::string type_, file_;
    bool only_check_ = false;
    bool replace_ = false;
    bool replace_kinds_ = false;
};

const host::Registration<Import> registered_commands_import;

}  // namespace
