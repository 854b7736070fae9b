// nomina demo-ledger: a stand-in general ledger of one version of its tables (a company
// database and a system database, each a file or a PostgreSQL database), made from the
// chart of accounts and the third parties of the company, and named in WEP.INI; or a
// stand-in AX ledger (its journal staging tables and number sequences, one database).
#include <ostream>
#include <string>

#include "host/command.h"
#include "legal/ledgers/ax/standin.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/standin.h"
#include "legal/tosk.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

class DemoLedger final : public host::Command {
  public:
    DemoLedger()
        : Command({"demo-ledger",
                   host::Stage::Administration,
                   21,
                   "crear una contabilidad externa de demostración y nombrarla en WEP.INI: "
                   "libro gp con las cuentas del PUC y los terceros de la compañía "
                   "([GREATPLAINS]), o libro ax con sus tablas de diarios y las secuencias "
                   "de la compañía kv ([AX])",
                   "Nomina:Demo",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--libro", ledger_, "la contabilidad externa: gp o ax")->required();
        command.add_option(
            "--version-gp", version_,
            "con --libro gp, versión de sus tablas: 8, 9, 10, 10A, 10B, 10R2, 13 o 18");
        command
            .add_option("--base-libro", company_,
                        "la base de la compañía: un archivo SQLite o una base PostgreSQL "
                        "(postgresql://... o host=... dbname=...)")
            ->required();
        command.add_option("--base-sistema", system_,
                           "con --libro gp, la base del sistema de la contabilidad, de la misma "
                           "forma (en SQLite, otro archivo)");
    }

    std::string check() const override {
        if (ax()) {
            if (!version_.empty() || !system_.empty())
                return "--libro ax no lleva --version-gp ni --base-sistema";
            return {};
        }
        if (rt::lower(rt::trim(ledger_)) != "gp")
            return "--libro solo admite gp o ax: \"" + ledger_ + "\"";
        if (version_.empty() || system_.empty())
            return "--libro gp requiere --version-gp y --base-sistema";
        gp::Version v{};
        if (!gp::version_named(version_, v)) {
            return "--version-gp debe ser 8, 9, 10, 10A, 10B, 10R2, 13 o 18: \"" + version_ + "\"";
        }
        return {};
    }

    std::string example() const override {
        return "nomina demo-ledger --db demo.db --libro gp --version-gp 18 --base-libro "
               "gp-cia.db --base-sistema gp-dyn.db";
    }

    int run(host::Session& s) override {
        if (ax()) return run_ax(s);
        std::ostream& out = s.output.text();
        gp::Version v{};
        gp::version_named(version_, v);
        const gp::StandinReport r = gp::build_standin(v, company_, system_);
        const std::string shown_company = rt::mask_passwords(company_);
        const std::string shown_system = rt::mask_passwords(system_);
        if (!r.ok) {
            s.output.error("no se pudo crear la contabilidad externa " + shown_company + ": " +
                           rt::mask_passwords(r.why));
            return 2;
        }
        if (r.existed) {
            out << "La contabilidad externa " << shown_company
                << " ya tiene filas: queda como estaba\n";
        } else {
            out << "Contabilidad externa gp versión " << gp::profile(v).name
                << " creada: " << shown_company << " (compañía " << r.company_id << ") y "
                << shown_system << "\n";
            out << "Cuentas: " << r.accounts << ", proveedores: " << r.vendors << "\n";
        }
        rt::IniFile wep;
        wep.init("WEP.INI");
        if (!wep.update("GREATPLAINS", "CIA", rt::trim(company_)) ||
            !wep.update("GREATPLAINS", "DYNAMICS", rt::trim(system_))) {
            return s.output.failure("no se pudo escribir WEP.INI");
        }
        out << "WEP.INI [GREATPLAINS] CIA y DYNAMICS escritos\n";
        return 0;
    }

  private:
    bool ax() const { return rt::lower(rt::trim(ledger_)) == "ax"; }

    int run_ax(host::Session& s) {
        std::ostream& out = s.output.text();
        const ax::AxStandinReport r = ax::build_ax_standin(company_);
        const std::string shown = rt::mask_passwords(company_);
        if (!r.ok) {
            s.output.error("no se pudo crear la contabilidad externa " + shown + ": " +
                           rt::mask_passwords(r.why));
            return 2;
        }
        if (r.existed) {
            out << "La contabilidad externa " << shown
                << " ya tiene secuencias: queda como estaba\n";
        } else {
            out << "Contabilidad externa ax creada: " << shown << "\n";
            out << "Secuencias de la compañía kv: " << r.sequences
                << " (Cont_4, NOMINA y Prov_30 desde 1)\n";
        }
        rt::IniFile wep;
        wep.init("WEP.INI");
        if (!wep.update("AX", "COMPANIA", rt::trim(company_))) {
            return s.output.failure("no se pudo escribir WEP.INI");
        }
        out << "WEP.INI [AX] COMPANIA escrito\n";
        return 0;
    }

    std::string ledger_, version_, company_, system_;
};

const host::Registration<DemoLedger> registered_demo_ledger;

}  // namespace
