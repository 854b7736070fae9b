// nomina transfer-administrator: an administrator's affiliations of one service handed to
// another ("Traslado de Administradora").
#include <string>

#include "host/command.h"
#include "host/registers_command.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/global_changes.h"

namespace {

// Turns the command-line options into a replay of entries on the WINESS screen. The options fill a
// TransferRequest, run() completes a copy of it with the session's year and month, and the typed
// fields and the closing button press are built from that copy. The same request goes to
// check_transfer, so the check and the screen work on equal values. host::run_register_change
// receives the right, the title, the check, the acts and the screen procedure together, and its
// result is the exit status.
class TransferAdministrator final : public host::Command {
  public:
    TransferAdministrator()
        : Command({"transfer-administrator",
                   host::Stage::SelfAssessment,
                   50,
                   "trasladar las afiliaciones de un servicio de una administradora (--anterior) "
                   "a otra (--nueva) (y, con --actualiza-novedades, las novedades del período de "
                   "--anio "
                   "y --mes) en una sola transacción; requiere el derecho Beno2:WinESS",
                   "Beno2:WinESS",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--anterior", r_.from, "administradora actual (ESS)")->required();
        command.add_option("--nueva", r_.to, "administradora que recibe las afiliaciones")
            ->required();
        command.add_option("--servicio", r_.service, "servicio de las afiliaciones")->required();
        command.add_option("--sucursal-desde", r_.branch_from, "primera sucursal del rango");
        command.add_option("--sucursal-hasta", r_.branch_to, "última sucursal del rango");
        command.add_flag("--actualiza-novedades", r_.update_novelties,
                         "trasladar también las novedades del período abierto");
    }

    std::string example() const override {
        return "nomina transfer-administrator --db empresa.db --anio 2026 --mes 12 --anterior "
               "EPS005 --nueva EPS037 --servicio SA";
    }

    int run(host::Session& s) override {
        // A copy, so that by_branch, year and month set here do not alter the parsed options in
        // r_.
        BENO2::TransferRequest r = r_;
        // Either end turns the branch range on: with --sucursal-desde 001 alone, SUCURSALH is
        // still typed, as an empty text.
        r.by_branch = !r.branch_from.empty() || !r.branch_to.empty();
        r.year = s.options.year;
        r.month = s.options.month;
        std::vector<rt::Act> acts{rt::Act::type("?LOC:ARP_ANT", r.from),
                                  rt::Act::type("?LOC:ARP_NUEVA", r.to),
                                  rt::Act::type("?LOC:SERVICIO", r.service)};
        if (r.by_branch) {
            acts.push_back(rt::Act::type("?LOC:PORSUCURSAL", "1"));
            acts.push_back(rt::Act::type("?LOC:SUCURSALD", r.branch_from));
            acts.push_back(rt::Act::type("?LOC:SUCURSALH", r.branch_to));
        }
        // The month is typed only for this choice; the year reaches the check through r.
        if (r.update_novelties) {
            acts.push_back(rt::Act::type("?LOC:ACT_NVS", "1"));
            acts.push_back(rt::Act::type("?LOC:MES", r.month));
        }
        // Pressed last, once the optional fields above have been added.
        acts.push_back(rt::Act::press("?OkButton"));
        return host::run_register_change(
            s.output, {"Beno2:WinESS", "Traslado de administradora", r.update_novelties,
                       [r] { return BENO2::check_transfer(r); }, acts, [] { BENO2::WINESS(); }});
    }

  private:
    BENO2::TransferRequest r_;
};

const host::Registration<TransferAdministrator> registered_transfer_administrator;

}  // namespace
