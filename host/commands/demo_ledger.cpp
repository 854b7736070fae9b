// nomina demo-ledger: a stand-in general ledger of one version of its tables (a company
// database and a system database, each a file or a PostgreSQL database), made from the
// chart of accounts and the third parties of the company (and, on request, its analytic
// set-up), and named in WEP.INI; or a stand-in AX ledger (its journal staging tables and
// number sequences, one database), or the PSL ledger's movement table (--libro psl).
#include <ostream>
#include <string>

#include "host/choice_words.h"
#include "host/command.h"
#include "legal/ledgers/ax/standin.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/standin.h"
#include "legal/ledgers/psl/standin.h"
#include "legal/tosk.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

class DemoLedger final : public host::Command {
  public:
    // The Administration stage keeps this command off the desk: has_form() there admits only
    // import, export and open-year from that stage.
    DemoLedger()
        : Command({"demo-ledger",
                   host::Stage::Administration,
                   21,
                   "crear una contabilidad externa de demostración y nombrarla en los "
                   "ajustes: por versiones, con las cuentas del PUC y los terceros de la "
                   "compañía; por diarios, con sus tablas de diarios y las secuencias de la "
                   "compañía kv; o por movimientos, con su tabla de movimientos",
                   "Nomina:Demo",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    // Only --libro and --base-libro are marked required for the parser. The need for the others
    // depends on the ledger chosen, which a single option's declaration can't express, so check()
    // decides it.
    void declare(CLI::App& command) override {
        host::written_values_taken(
            command.add_option("--libro", ledger_,
                               "la contabilidad externa: \"Por versiones\", \"Por diarios\" o "
                               "\"Por movimientos\""))
            ->required();
        command.add_option("--version-gp", version_,
                           "con --libro \"Por versiones\", versión de sus tablas: 8, 9, 10, 10A, "
                           "10B, 10R2, 13 o 18");
        command
            .add_option("--base-libro", company_,
                        "la base de la compañía: un archivo SQLite o una base PostgreSQL "
                        "(postgresql://... o host=... dbname=...)")
            ->required();
        command.add_option(
            "--base-sistema", system_,
            "con --libro \"Por versiones\", la base del sistema de la contabilidad, de "
            "la misma forma (en SQLite, otro archivo)");
        command.add_flag("--analitica", analytics_,
                         "también la contabilidad analítica: la dimensión CCOSTO con un código "
                         "por centro de costo de la compañía y la clase de cuentas 4 con las "
                         "cuentas de gasto (5, 6 y 7)");
    }

    // Gives an empty string when the options agree and otherwise the message of refusal. The ax
    // and psl case comes first because it forbids the very options that gp demands: ax with
    // --version-gp 18 is refused, and so is gp without it.
    std::string check() const override {
        if (ax() || psl()) {
            // The internal word, such as "ax", is turned back by written_value() so that the
            // message names the ledger in the office's words.
            const std::string book = rt::lower(rt::trim(ledger_));
            if (!version_.empty() || !system_.empty())
                return "--libro \"" + host::written_value(book) +
                       "\" no lleva --version-gp ni --base-sistema";
            if (analytics_)
                return "--libro \"" + host::written_value(book) + "\" no lleva --analitica";
            return {};
        }
        // Case and outer blanks don't count, so " GP " passes; a refused value is quoted as it was
        // typed.
        if (rt::lower(rt::trim(ledger_)) != "gp")
            return "--libro solo admite \"Por versiones\", \"Por diarios\" o \"Por "
                   "movimientos\": \"" +
                   ledger_ + "\"";
        if (version_.empty() || system_.empty())
            return "--libro \"Por versiones\" requiere --version-gp y --base-sistema";
        // Here v only receives the result and is dropped; run() converts the name again.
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
        // ax and psl leave here, so all that follows is gp's alone and may count on a version and
        // a system database.
        if (ax()) return run_ax(s);
        if (psl()) return run_psl(s);
        std::ostream& out = s.output.text();
        gp::Version v{};
        // The result is ignored because check() refuses a name that doesn't convert. Without that
        // check, v would keep its zero value and the build would go on with it.
        gp::version_named(version_, v);
        const gp::StandinReport r = gp::build_standin(v, company_, system_, analytics_);
        // The masked copies are for messages only. The build and WEP.INI take the options
        // themselves, since a masked connection string could not open the database.
        const std::string shown_company = rt::mask_passwords(company_);
        const std::string shown_system = rt::mask_passwords(system_);
        if (!r.ok) {
            s.output.error("no se pudo crear la contabilidad externa " + shown_company + ": " +
                           rt::mask_passwords(r.why));
            return 2;
        }
        // An existing ledger prints no counts, and the run goes on to WEP.INI. Repeating the
        // command therefore names a ledger again after the INI was changed or could not be
        // written.
        if (r.existed) {
            out << "La contabilidad externa " << shown_company
                << " ya tiene filas: queda como estaba\n";
        } else {
            out << "Contabilidad externa por versiones, versión " << gp::profile(v).name
                << " creada: " << shown_company << " (compañía " << r.company_id << ") y "
                << shown_system << "\n";
            out << "Cuentas: " << r.accounts << ", proveedores: " << r.vendors << "\n";
            if (analytics_) {
                out << "Contabilidad analítica: dimensión 1 CCOSTO con " << r.dimension_codes
                    << " códigos de centro de costo; clase 4 con " << r.class_accounts
                    << " cuentas de gasto\n";
            }
        }
        rt::IniFile wep;
        wep.init("WEP.INI");
        // The two keys are written one after the other, and a failure on CIA skips DYNAMICS. If
        // DYNAMICS fails, CIA is already written and the ledger already made; neither is undone.
        if (!wep.update("GREATPLAINS", "CIA", rt::trim(company_)) ||
            !wep.update("GREATPLAINS", "DYNAMICS", rt::trim(system_))) {
            return s.output.failure("no se pudo escribir WEP.INI");
        }
        out << "WEP.INI [GREATPLAINS] CIA y DYNAMICS escritos\n";
        return 0;
    }

  private:
    // Compares the same trimmed, lowercased text as check(), so both always agree on the path. At
    // most one of ax() and psl() can be true.
    bool ax() const { return rt::lower(rt::trim(ledger_)) == "ax"; }

    // The AX ledger's journal tables and the company's number sequences, made unless there,
    // and named in WEP.INI.
    int run_ax(host::Session& s) {
        std::ostream& out = s.output.text();
        const ax::AxStandinReport r = ax::build_ax_standin(company_);
        const std::string shown = rt::mask_passwords(company_);
        // The refusal comes before any use of WEP.INI, so a failed build leaves the ledger named
        // there unchanged.
        if (!r.ok) return refused(s, shown, r.why);
        if (r.existed) {
            out << "La contabilidad externa " << shown
                << " ya tiene secuencias: queda como estaba\n";
        } else {
            out << "Contabilidad externa por diarios creada: " << shown << "\n";
            out << "Secuencias de la compañía kv: " << r.sequences
                << " (Cont_4, NOMINA y Prov_30 desde 1)\n";
        }
        return named(s, "AX");
    }

    // Any value that is neither this nor ax falls through to the gp path in run(), which is why
    // check() must refuse unknown words.
    bool psl() const { return rt::lower(rt::trim(ledger_)) == "psl"; }

    // The PSL ledger's movement table, made unless it is there, and named in WEP.INI.
    int run_psl(host::Session& s) {
        std::ostream& out = s.output.text();
        // Takes the same steps as run_ax(), but an existing table is reported with its row count,
        // which may be zero.
        const psl::PslStandinReport r = psl::build_psl_standin(company_);
        const std::string shown = rt::mask_passwords(company_);
        if (!r.ok) return refused(s, shown, r.why);
        if (r.existed) {
            out << "La contabilidad externa por movimientos " << shown
                << " ya tiene su tabla de movimientos (" << r.rows
                << " filas): queda como estaba\n";
        } else {
            out << "Contabilidad externa por movimientos creada: " << shown << "\n";
        }
        return named(s, "PSL");
    }

    // A stand-in that could not be made: its reason, the connection's password masked.
    static int refused(host::Session& s, const std::string& shown, const std::string& why) {
        // The reason is masked as well as the name, because a driver's error text can repeat the
        // connection string.
        s.output.error("no se pudo crear la contabilidad externa " + shown + ": " +
                       rt::mask_passwords(why));
        return 2;
    }

    // The ledger's database named in WEP.INI under its section's COMPANIA.
    int named(host::Session& s, const char* section) {
        rt::IniFile wep;
        wep.init("WEP.INI");
        // The section is the caller's, AX or PSL, so naming one of these ledgers leaves the
        // other's entry and the GREATPLAINS keys in place.
        if (!wep.update(section, "COMPANIA", rt::trim(company_))) {
            return s.output.failure("no se pudo escribir WEP.INI");
        }
        s.output.text() << "WEP.INI [" << section << "] COMPANIA escrito\n";
        return 0;
    }

    // Filled by the parser through the references bound in declare(). An empty version_ or system_
    // is how check() knows that the option was not given.
    std::string ledger_, version_, company_, system_;
    bool analytics_ = false;
};

// The class sits in an unnamed namespace, so no other source file can name it; this object, built
// at program start, is what registers it.
const host::Registration<DemoLedger> registered_demo_ledger;

}  // namespace
