// nomina init: the database with its schema, or an older one brought up to date, with
// Colombia's reference data and, in a database without concepts, the standard
// configuration.
#include <ostream>
#include <vector>

#include "data/schema.h"
#include "demo/configuration.h"
#include "host/command.h"
#include "host/reference/reference.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace {

class Init final : public host::Command {
  public:
    Init()
        : Command({"init",
                   host::Stage::Administration,
                   10,
                   "crear la base de datos con su esquema, los datos de referencia de Colombia "
                   "(municipios, administradoras, cajas, bancos, tipos de documento, de "
                   "nómina y de cotizante) y la configuración estándar (conceptos, agrupaciones, "
                   "parámetros, "
                   "tablas de retención y aportes), o poner al día una base de datos anterior "
                   "conservando sus filas",
                   "Nomina:Init",
                   {host::common_library()}}) {}

    void declare(CLI::App&) override {}

    bool creates_database() const override { return true; }

    int run(host::Session& s) override {
        // The host opened the database and brought its schema up to date.
        std::ostream& out = s.output.text();
        out << "Base de datos lista: " << rt::mask_passwords(s.options.db) << " ("
            << data::all_tables().size() << " tablas declaradas)\n";
        // The reference data: rows already there are kept as the office left them.
        std::vector<reference::Loaded> loaded;
        const bool all = reference::load_all("INIT", loaded);
        out << "Datos de referencia:\n";
        for (const reference::Loaded& l : loaded) {
            if (!l.fault.empty()) {
                s.output.failure("los datos de referencia " + l.type +
                                 " no se cargaron: " + l.fault);
                continue;
            }
            out << "  " << l.type << ": " << l.rows << " filas (nuevas: " << l.added << "), "
                << l.source << "\n";
        }
        if (!all) return 1;
        // The standard configuration, once: a database with concepts keeps its own. Two
        // inits at once take turns, and the second finds the first one's concepts.
        rt::Connection& c = rt::thread_connection();
        rt::Transaction tx(c, rt::Transaction::Begin::Now);
        long concepts = -1;
        if (tx.active() && c.lock_in_transaction("NOMINA_INIT")) {
            if (rt::PreparedStatement* ps = c.acquire("SELECT COUNT(*) FROM CPT")) {
                if (ps->st.step() == rt::kStepRow) {
                    concepts = static_cast<long>(ps->st.column_int(0));
                }
                c.release(ps);
            }
        }
        if (concepts < 0) {
            const std::string why = rt::driver_message();
            tx.rollback();
            return s.output.failure("no se pudo leer la tabla de conceptos: " + why);
        }
        if (concepts > 0) {
            tx.rollback();
            out << "Configuración: la base de datos ya tiene " << concepts
                << " conceptos; se conserva como está\n";
        } else {
            if (!demo::make_standard_configuration() || !tx.commit()) {
                const std::string why = rt::error_text() + " " + rt::driver_message();
                tx.rollback();
                return s.output.failure("no se pudo escribir la configuración estándar: " + why);
            }
            out << "Configuración estándar escrita (conceptos, agrupaciones, parámetros, tablas "
                   "de retención y aportes, valores legales hasta 2026); abra el año con "
                   "open-year\n";
        }
        // The operating-system user who makes the database administers its rights.
        return host::first_rights_administrator(host::system_user(), s.output);
    }
};

const host::Registration<Init> registered_commands_init;

}  // namespace
