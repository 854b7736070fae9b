// nomina export: the accounting movement of the month exported to the ledger's flat file.
#include <string>

#include "host/command.h"
#include "host/export_command.h"
#include "legal/tosk.h"

namespace {

class Export final : public host::Command {
  public:
    Export()
        : Command({"export",
                   host::Stage::Accounting,
                   7,
                   "exportar el movimiento contable del mes a la contabilidad de la empresa, por "
                   "el orden y los rompimientos de una política de exportación",
                   "Demla:WinPlanoMCN",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--ano-contable", o_.year,
                           "año contable AAAA (por omisión: el de las opciones de periodo)");
        command.add_option("--mes-contable", o_.month,
                           "mes contable MM (por omisión: el de las opciones de periodo)");
        command.add_option("--politica", o_.policy, "política de exportación (PLT)")->required();
        command.add_option("--comprobante", o_.voucher, "solo el movimiento de este comprobante");
        command.add_option("--archivo", o_.file,
                           "nombre del archivo plano, sin carpeta (por omisión: el del "
                           "documento de la política)");
        command.add_option("--carpeta", o_.folder,
                           "carpeta del archivo, que debe existir (por omisión: la actual)");
        command.add_flag("--json", o_.json,
                         "el resumen en JSON por la salida estándar (el avance por la salida de "
                         "errores)");
    }

    std::string check() const override {
        std::string why;
        if (!host::check_export_options(o_, why)) return why;
        return {};
    }

    bool json() const override { return o_.json; }

    int run(host::Session& s) override { return host::run_export(o_, s.output); }

  private:
    host::ExportOptions o_;
};

const host::Registration<Export> registered;

}  // namespace
