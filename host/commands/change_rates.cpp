// nomina change-rates: a service's contribution rate written into every setting of its
// administrators and branches, and into the service ("Cambio Global de Tarifas").
#include <string>

#include "host/command.h"
#include "host/option_checks.h"
#include "host/registers_command.h"
#include "runtime/text.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/global_changes.h"

namespace {

class ChangeRates final : public host::Command {
  public:
    ChangeRates()
        : Command({"change-rates",
                   host::Stage::SelfAssessment,
                   52,
                   "cambiar la tarifa de un servicio en todas sus entidades y sucursales (o en "
                   "un rango de sucursales) y en el servicio, en una sola transacción; requiere "
                   "el derecho Qirna:WinChgGlTa",
                   "Qirna:WinChgGlTa",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--servicio", r_.service, "servicio cuya tarifa cambia")->required();
        // A rate per thousand as the settings keep it (125 the health's 12,5 %), its decimals
        // after a comma or a point ("5,22" or "5.22"); a rate of 0 is the window's to refuse.
        host::amount_option(command, "--tarifa", r_.rate, {5, true, 1000, false, "una tarifa"},
                            "la nueva tarifa (mayor que 0)")
            ->required();
        command.add_option("--sucursal-desde", r_.branch_from, "primera sucursal del rango");
        command.add_option("--sucursal-hasta", r_.branch_to, "última sucursal del rango");
    }

    std::string example() const override {
        return "nomina change-rates --db empresa.db --servicio RP --tarifa 5.22";
    }

    int run(host::Session& s) override {
        QIRNA::RateChangeRequest r = r_;
        r.by_branch = !r.branch_from.empty() || !r.branch_to.empty();
        std::vector<rt::Act> acts{rt::Act::type("?LOC:SERVICIO", r.service),
                                  rt::Act::type("?LOC:APORTE", rt::num_text(r.rate))};
        if (r.by_branch) {
            acts.push_back(rt::Act::type("?LOC:PORSUCURSAL", "1"));
            acts.push_back(rt::Act::type("?LOC:SUCURSALD", r.branch_from));
            acts.push_back(rt::Act::type("?LOC:SUCURSALH", r.branch_to));
        }
        acts.push_back(rt::Act::press("?OkButton"));
        return host::run_register_change(
            s.output,
            {"Qirna:WinChgGlTa", "Cambio global de tarifas", false,
             [r] { return QIRNA::check_rate_change(r); }, acts, [] { QIRNA::WINCHGGLTA(); }});
    }

  private:
    QIRNA::RateChangeRequest r_;
};

const host::Registration<ChangeRates> registered_change_rates;

}  // namespace
