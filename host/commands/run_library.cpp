// nomina run-library NAME: an outside process library run for one payroll period (the period
// options) and one accounting period, through the per-period runner and its launcher, as a
// person would type the name; the lines the library wrote to the trace are printed.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "host/command.h"
#include "host/commands/post/post_parts.h"
#include "host/option_names.h"
#include "host/output.h"
#include "legal/runner/winejecdll.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"

namespace {

class RunLibrary final : public host::Command {
  public:
    RunLibrary()
        : Command({"run-library",
                   host::Stage::Accounting,
                   95,
                   "ejecutar un proceso externo (una librería de la carpeta de librerías) para "
                   "un periodo de nómina y un periodo contable, y mostrar lo que escribió en la "
                   "traza",
                   "",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    std::string example() const override {
        return "nomina run-library --db empresa.db PROCESO --anio-contable 2027 "
               "--mes-contable 01";
    }

    void declare(CLI::App& command) override {
        command.add_option("NOMBRE", name_, "el proceso externo, por su nombre sin carpeta")
            ->required();
        host::add_accounting_year_option(command, year_, "año contable AAAA")->required();
        host::add_accounting_month_option(command, month_, "mes contable MM")->required();
    }

    std::string check() const override {
        if (rt::trim(name_).empty()) return "falta el nombre del proceso externo";
        if (rt::trim(name_).size() > 5) return "el nombre del proceso tiene más de 5 caracteres";
        return {};
    }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        std::ostream& err = s.output.err();
        const std::string name = rt::trim(name_);
        // The call by name looks for the library in the library folders only.
        if (rt::find_library(name).empty()) {
            err << "nomina: proceso externo rechazado: " << name << ": " << rt::error_text()
                << "\n";
            rt::clear_error();
            return 2;
        }
        for (const char* key : {"Demla:WinEjecDLL", "bafu:winSlcDLL"}) {
            if (const int refused = host::post_refused_without_right(key, s.output); refused != 0)
                return refused;
        }
        TOSK::MOD.ANO_A = year_;
        TOSK::MOD.MES_M = month_.size() == 1 ? "0" + month_ : month_;
        host::post_drive_window("Demla:WinEjecDLL",
                                {rt::Act::press("?OKBUTTON"), rt::Act::press("?CANCEL")},
                                [] { DEMLA::WINEJECDLL(); }, out,
                                {{"bafu:winSlcDLL",
                                  {rt::Act::type("?loc:dll", name), rt::Act::press("?Button2"),
                                   rt::Act::press("?Close")}}});
        const DEMLA::RunnerOutcome& run = DEMLA::last_runner();
        out << "Proceso externo " << name << " para el periodo " << GLO.TIPO_NOM.clip() << "/"
            << GLO.CLASE_NOM.clip() << " " << GLO.ANO.clip() << "-" << GLO.MES.clip() << "-"
            << GLO.PRD.clip() << " y el periodo contable " << TOSK::MOD.ANO_A.clip() << "/"
            << TOSK::MOD.MES_M.clip() << "\n";
        std::vector<std::string> lines;
        {
            std::ifstream in(rt::trace_path());
            for (std::string l; std::getline(in, l);) lines.push_back(l);
        }
        if (!run.outcome.empty()) {
            return s.output.failure("no se ejecutó: " + run.outcome);
        }
        if (!run.ran) return s.output.failure("la ventana no llegó a ejecutar el proceso");
        if (!run.trace_grew) {
            out << "El proceso no escribió en la traza\n";
            return 0;
        }
        out << "Líneas que escribió en la traza:\n";
        for (std::size_t i = 2; i < lines.size(); ++i) out << "  " << lines[i] << "\n";
        return 0;
    }

  private:
    std::string name_, year_, month_;
};

const host::Registration<RunLibrary> registered_run_library;

}  // namespace
