// nomina change-risk-administrator: the work-risk affiliations moved employee by employee
// to a new administrator, with their retirement and entry novelties ("Cambio Global de
// ARP").
#include <string>

#include "data/tables/cat.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/registers_command.h"
#include "runtime/dates.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/global_changes.h"

namespace {

// Runs one global change through the screen procedure BENO2::WINARP without a user at it. The
// options are parsed into the fields, check() screens the dates, and run() turns the fields into
// two parallel forms: the acts played on the screen's controls and a RiskChangeRequest for
// BENO2::check_risk_change. An option added here has to reach both, or the request checked would
// differ from the change made.
class ChangeRiskAdministrator final : public host::Command {
  public:
    ChangeRiskAdministrator()
        : Command({"change-risk-administrator",
                   host::Stage::SelfAssessment,
                   51,
                   "cambiar la administradora de riesgos (--anterior) por otra (--nueva) en las "
                   "afiliaciones del servicio (Activos, o --todos), con la nueva fecha de "
                   "vigencia y, con --genera-novedades, el retiro del mes de --anio y --mes y el "
                   "ingreso del siguiente, en una sola transacción; requiere el derecho "
                   "Beno2:WinARP",
                   "Beno2:WinARP",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& command) override {
        // CLI11 keeps references to these fields and fills them when it parses, so the command
        // object must outlive the parser.
        command.add_option("--anterior", from_, "administradora de riesgos actual")->required();
        command.add_option("--nueva", to_, "la nueva administradora de riesgos")->required();
        command.add_option("--servicio", service_, "servicio de riesgos")->required();
        command.add_option("--fecha-vigencia", valid_, "nueva vigencia, AAAA-MM-DD")->required();
        command.add_option("--fecha-novedad", novelty_,
                           "inicio de las novedades de retiro, AAAA-MM-DD (por omisión: el "
                           "inicio del período)");
        command.add_flag("--todos", everyone_, "todos los empleados (por omisión: Activos)");
        command.add_flag("--genera-novedades", novelties_,
                         "registrar las novedades de retiro e "
                         "ingreso");
        command.add_option("--sucursal-desde", branch_from_, "primera sucursal del rango");
        command.add_option("--sucursal-hasta", branch_to_, "última sucursal del rango");
    }

    // An empty result means the options are accepted. run() converts the same dates again without
    // testing the outcome, so it relies on this having passed. The reason left in why is dropped
    // in favour of a message naming the option.
    std::string check() const override {
        std::string why;
        if (host::entry_date(valid_, why).empty())
            return "--fecha-vigencia no es una fecha: \"" + valid_ + "\"";
        if (!novelty_.empty() && host::entry_date(novelty_, why).empty())
            return "--fecha-novedad no es una fecha: \"" + novelty_ + "\"";
        return {};
    }

    std::string example() const override {
        return "nomina change-risk-administrator --db empresa.db --anio 2026 --mes 12 --anterior "
               "14-28 --nueva 14-23 --servicio RP --fecha-vigencia 2027-01-01 "
               "--genera-novedades";
    }

    int run(host::Session& s) override {
        std::string why;
        // One bound is enough to turn the branch range on; the other then goes as empty text. With
        // only --sucursal-desde 03, SUCURSALD gets "03" and SUCURSALH gets "".
        const bool by_branch = !branch_from_.empty() || !branch_to_.empty();
        const std::string valid = host::entry_date(valid_, why);
        std::vector<rt::Act> acts{
            rt::Act::type("?LOC:ARP_ANT", from_), rt::Act::type("?LOC:ARP_NUEVA", to_),
            rt::Act::type("?LOC:SERVICIO", service_), rt::Act::type("?LOC:FCH_CHG", valid)};
        // Optional entries are typed only when given, so that otherwise the screen keeps its own
        // initial value.
        if (!novelty_.empty())
            acts.push_back(rt::Act::type("?LOC:FECHA", host::entry_date(novelty_, why)));
        if (everyone_) acts.push_back(rt::Act::type("?LOC:QUIENES", "Todos"));
        if (novelties_) acts.push_back(rt::Act::type("?LOC:GEN_NVS", "1"));
        if (by_branch) {
            acts.push_back(rt::Act::type("?LOC:PORSUCURSAL", "1"));
            acts.push_back(rt::Act::type("?LOC:SUCURSALD", branch_from_));
            acts.push_back(rt::Act::type("?LOC:SUCURSALH", branch_to_));
        }
        // The press comes after every entry, since the acts before it supply the values it
        // accepts.
        acts.push_back(rt::Act::press("?OkButton"));
        // Built when called, not here, so CAT.F_INI is read at the moment of the check. It reads
        // the options through this, while by_branch is copied because it is local to run().
        const auto request = [this, by_branch] {
            std::string w;
            return BENO2::RiskChangeRequest{
                from_,
                to_,
                service_,
                novelty_.empty() ? CAT.F_INI : host::iso_date(novelty_, w),
                host::iso_date(valid_, w),
                everyone_,
                novelties_,
                by_branch,
                branch_from_,
                branch_to_};
        };
        return host::run_register_change(
            s.output, {"Beno2:WinARP", "Cambio global de administradora de riesgos", true,
                       [request] { return BENO2::check_risk_change(request()); }, acts,
                       [] { BENO2::WINARP(); }});
    }

  private:
    // Empty text in novelty_ or in a branch bound stands for an option not given; the other four
    // are required.
    std::string from_, to_, service_, valid_, novelty_, branch_from_, branch_to_;
    bool everyone_ = false, novelties_ = false;
};

// Constructing this object at namespace scope registers the command; nothing else here refers to
// the class.
const host::Registration<ChangeRiskAdministrator> registered_change_risk_administrator;

}  // namespace
