// nomina import-novelties: the permanent novelties of a flat file of 67-character lines (73
// with an administrator's code of up to six characters at their end) brought into the
// self-assessment period ("Importación de Novedades Permanentes").
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/novelty_import.h"

namespace {

constexpr const char* kImportNoveltiesKey = "Beno2:ImpNVS";

class ImportNovelties final : public host::Command {
  public:
    ImportNovelties()
        : Command({"import-novelties",
                   host::Stage::SelfAssessment,
                   20,
                   "importar las novedades permanentes (ingresos, retiros, cambios de salario y "
                   "otras) de un archivo plano de líneas de 67 caracteres (73 con el código de la "
                   "entidad de hasta seis caracteres en las posiciones 68 a 73, como dice la "
                   "guía de importación) al período de --anio y --mes: cada línea cambia la "
                   "afiliación y agrega su novedad en una transacción; requiere el derecho "
                   "Beno2:ImpNVS",
                   kImportNoveltiesKey,
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_file_option(command, file_, "el archivo de novedades")->required();
    }

    std::string example() const override {
        return "nomina import-novelties --db empresa.db --anio 2026 --mes 12 --archivo "
               "novedades.txt";
    }

    int run(host::Session& s) override {
        host::Output& output = s.output;
        std::ostream& out = output.text();
        if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kImportNoveltiesKey)) {
            return output.failure(host::missing_rights_text({kImportNoveltiesKey}));
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file_, ec)) {
            output.error("el archivo " + file_ + " no existe");
            return 2;
        }
        rt::OpenedHere cat(CAT);
        CAT.clear();
        CAT.ANO = GLO.ANO.clip();
        CAT.MES = GLO.MES.clip();
        CAT.TIPO_PLANILLA = "I";
        if (!CAT.get(CAT.CATLLAVE) || CAT.ESTADO.clip() == "1") {
            output.error("el periodo de autoliquidación de " +
                         rt::month_words(GLO.ANO.clip(), GLO.MES.clip()) +
                         " no está abierto (planilla de tipo I): ábralo antes de importar sus "
                         "novedades");
            return 2;
        }
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;

        out << "Importación de novedades permanentes de " << file_ << "\n";
        const auto driver =
            host::run_window_in_batch(kImportNoveltiesKey,
                                      {rt::Act::type("?GLO:NOMB_ARH", file_),
                                       rt::Act::press("?Importar"), rt::Act::press("?Salir")},
                                      [] { BENO2::IMPNVS(); });

        const BENO2::NoveltyImport& r = BENO2::last_novelty_import();
        out << "Líneas leídas: " << r.lines << "\n";
        out << "Novedades agregadas: " << r.accepted << "\n";
        out << "Líneas rechazadas: " << r.refused.size() << "\n";
        for (const std::string& line : r.refused) out << "  " << line << "\n";
        host::print_window_messages(*driver, out);
        if (r.ran && r.refused.empty()) return 0;
        if (rt::failure_count() == 0) rt::count_failure();
        return 1;
    }

  private:
    std::string file_;
};

const host::Registration<ImportNovelties> registered_import_novelties;

}  // namespace
