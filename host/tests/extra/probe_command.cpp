// A command the tests add to the host by this one file: it shows what the host hands a
// command (the period, the user, the libraries started once each in order, its exit
// status) without touching host/main.cpp.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "data/globals.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/command.h"
#include "runtime/errors.h"

namespace {

// Neither argument is used; the printed line is the whole effect, so the order of starts and stops
// can be read from standard output.
void init_first(rt::ErrorManager*, rt::IniFile*) {
    std::cout << "INIT primera\n";
}
void kill_first() {
    std::cout << "KILL primera\n";
}
void init_second(rt::ErrorManager*, rt::IniFile*) {
    std::cout << "INIT segunda\n";
}
void kill_second() {
    std::cout << "KILL segunda\n";
}

class Probe final : public host::Command {
  public:
    // PRIMERA is listed twice so that a repeated library is put to the test: started once each in
    // order, the three entries print INIT primera, then INIT segunda, and no third INIT.
    Probe()
        : Command({"probe",
                   host::Stage::Documents,
                   10,
                   "orden de prueba: muestra lo que el programa le entrega",
                   "Nomina:Prueba",
                   {{"PRIMERA", &init_first, &kill_first},
                    {"SEGUNDA", &init_second, &kill_second},
                    {"PRIMERA", &init_first, &kill_first}}}) {}

    // CLI11 keeps references to these members and writes them while parsing, so an option left out
    // keeps its member's default.
    void declare(CLI::App& command) override {
        command.add_option("--status", status_, "estado de salida");
        command.add_option("--employee", employee_, "un empleado que debe existir");
        command.add_flag("--json", json_, "en JSON");
        command.add_flag("--fail", fail_, "contar una falla");
        command.add_flag("--halt", halt_, "terminar como lo hace quien responde terminar");
    }
    std::string check() const override {
        std::string why;
        // An empty result means accepted. An omitted --employee skips the test, while a value of
        // spaces still reaches not_blank.
        if (!employee_.empty() && !host::not_blank("--employee", employee_, why)) return why;
        return {};
    }
    bool json() const override { return json_; }
    int run(host::Session& s) override {
        if (!employee_.empty()) {
            std::string why;
            // Returning here gives an unknown employee precedence over --fail, --halt and
            // --status.
            if (!host::employee_exists(employee_, why)) return s.output.failure(why);
        }
        // The returned status is dropped, so --fail --status 3 still prints the report and returns
        // 3.
        if (fail_) s.output.failure("falla pedida");
        // Thrown before any report is written, and after --fail has counted its failure.
        if (halt_) throw rt::Halt("terminada");
        if (json_) {
            s.output.document(nlohmann::ordered_json{
                {"proceso", WEP.PROCESO.clip()},
                {"usuario", WEP.USUARIO.clip()},
                {"periodo", GLO.ANO.clip() + "-" + GLO.MES.clip() + "-" + GLO.PRD.clip()}});
        } else {
            s.output.text() << "Prueba " << WEP.PROCESO.clip() << " de " << WEP.USUARIO.clip()
                            << ", periodo " << GLO.ANO.clip() << "-" << GLO.MES.clip() << "-"
                            << GLO.PRD.clip() << "\n";
        }
        return status_;
    }

  private:
    int status_ = 0;
    std::string employee_;
    bool json_ = false, fail_ = false, halt_ = false;
};

// Constructed during static initialization, so nothing needs to name it.
const host::Registration<Probe> registered;

}  // namespace
