// nomina export-employees: one XML file of each employee's basic data, in code order.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "common/xmlexport.h"
#include "data/tables/emp.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Characters of the folder the XML export keeps.
constexpr std::size_t kExportFolderWidth = 250;

class ExportEmployees final : public host::Command {
  public:
    ExportEmployees()
        : Command({"export-employees",
                   host::Stage::Administration,
                   60,
                   "escribir el archivo XML de los datos básicos de cada empleado (uno por "
                   "empleado y evento, con su esquema) en la carpeta de WEP.INI [XML] Ruta, o "
                   "en la que indique --carpeta",
                   "Nomina:ExportarEmpleados",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_folder_option(command, out_, "carpeta donde se escriben los archivos");
        command
            .add_option(host::option_names("--evento"), event_,
                        "número de evento de la exportación (por omisión: 1)")
            ->type_name("ENTERO")
            ->check(host::in_range(0L, 255L));
    }

    // No folder, a folder that cannot be made, or an employee whose file could not be
    // written is a reported failure.
    int run(host::Session& s) override {
        namespace fs = std::filesystem;
        host::Output& output = s.output;
        if (const int refused = host::refused_without_command_rights("export-employees", output))
            return refused;
        if (!out_.empty()) {
            // The export keeps its folder in 250 characters: a longer one would be cut, and
            // the files would go to another folder.
            std::error_code ec;
            const std::string absolute = fs::absolute(out_, ec).lexically_normal().string();
            if (ec || rt::char_count(absolute) > kExportFolderWidth) {
                output.failure("la carpeta de exportación tiene más de " +
                               std::to_string(kExportFolderWidth) + " caracteres: " + absolute);
                return 0;
            }
            fs::create_directories(out_, ec);
            if (!fs::is_directory(out_)) {
                output.failure("la carpeta de exportación no existe ni se pudo crear: " + out_);
                return 0;
            }
            set_xml_export_folder(absolute);
        }
        if (xml_export_folder().empty()) {
            output.failure(
                "no hay carpeta de exportación: use --carpeta o la clave Ruta de la sección XML de "
                "WEP.INI");
            return 0;
        }
        std::vector<std::string> codes;
        {
            rt::OpenedHere emp(EMP);
            if (!EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO")) {
                output.failure("no se pudieron leer los empleados: " + rt::driver_message());
                return 0;
            }
            while (EMP.next()) codes.push_back(rt::clip(EMP.EMPLEADO.str()));
        }
        long written = 0;
        for (const std::string& code : codes) {
            const long failures = rt::failure_count();
            FN_DAT_EMP_XML(code, static_cast<std::uint8_t>(event_), 1);
            if (rt::failure_count() == failures) ++written;
        }
        output.text() << "Empleados exportados a " << xml_export_folder() << ": " << written
                      << " de " << codes.size() << "\n";
        return 0;
    }

  private:
    std::string out_;
    int event_ = 1;
};

const host::Registration<ExportEmployees> registered_export_employees;

}  // namespace
