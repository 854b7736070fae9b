// nomina demo: the demo company, made once in the database; a new file gets the database
// init makes first.
#include <ostream>
#include <string>

#include "data/globals.h"
#include "data/roles.h"
#include "demo/company.h"
#include "host/command.h"
#include "host/commands/init.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

// The user the demo's scripts name (--usuario NOMINA) to run its month.
constexpr const char* kScriptUser = "NOMINA";

class Demo final : public host::Command {
  public:
    Demo()
        : Command({"demo",
                   host::Stage::Administration,
                   20,
                   "crear la compañía de demostración en la base de datos",
                   "Nomina:Demo",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command
            .add_option(host::option_names("--empleados"), employees_,
                        "empleados de la compañía: los once de la demostración y luego otros "
                        "generados (cada uno copia de uno de los once por turno, con código, "
                        "nombre, documento y salario propios) hasta este número; el mismo "
                        "número da la misma compañía")
            ->type_name("ENTERO")
            ->check(host::in_range(11L, 999999L));
    }

    bool creates_database() const override { return true; }

    std::string example() const override { return "nomina demo --db demo.db"; }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        // A new file is first the database init makes, and the demo company goes into it.
        bool fresh = false;
        if (!host::without_concepts(fresh)) {
            return s.output.failure("no se pudo leer la tabla de conceptos: " +
                                    rt::driver_message());
        }
        if (fresh) {
            if (const int status = host::make_standard_database(s.output); status != 0) {
                return status;
            }
        }
        // The demo company into a database that has none is a change of the whole database: its
        // rights administrator's (on a new file, the user who made it).
        long employees = 0;
        if (!count_employees(employees))
            return s.output.failure("no se pudo leer la tabla de empleados: " +
                                    rt::driver_message());
        if (employees == 0) {
            if (const int refused = host::refused_unless_rights_administrator(s.output))
                return refused;
        }
        demo::Summary made;
        if (!demo::make_company(made, employees_)) {
            if (!made.failed_checks.empty()) {
                for (const std::string& f : made.failed_checks) s.output.error(f);
                return s.output.failure(
                    "no se creó la compañía de demostración: su configuración no pasa " +
                    std::to_string(made.failed_checks.size()) + " comprobación(es)");
            }
            return s.output.failure("no se pudo crear la compañía de demostración: " +
                                    rt::error_text() + " " + rt::driver_message());
        }
        if (made.existing > 0 && employees_ > 0) {
            s.output.error("demo --empleados: la base de datos " +
                           rt::mask_passwords(s.options.db) + " ya tiene una compañía (" +
                           std::to_string(made.existing) +
                           " empleados); use una base de datos nueva");
            return 2;
        }
        if (made.existing > 0) {
            out << "La base de datos " << rt::mask_passwords(s.options.db)
                << " ya tiene su compañía (" << made.existing << " empleados): no se cambió nada\n";
            return 0;
        }
        out << "Compañía de demostración creada en " << rt::mask_passwords(s.options.db) << ":\n"
            << "  empleados: " << made.employees << "\n"
            << "  valores legales anuales (ESSO): " << made.yearly_values << "\n"
            << "  registros anuales del sistema (VSY): " << made.system_years << "\n"
            << "  periodos de nómina (CPR): " << made.periods << "\n";
        // The operating-system user who made the demo administers its rights and runs its
        // month by the administrator's role, as the scripts' user NOMINA does.
        if (const int status = host::first_rights_administrator(host::system_user(), s.output);
            status != 0)
            return status;
        const std::string application = WEP.APLICACION.clip();
        if (!data::grant_role(kScriptUser, application, data::kAdministratorRole)) {
            return s.output.failure(std::string("no se pudo otorgar el rol ") +
                                    data::kAdministratorRole + " a " + kScriptUser + ": " +
                                    rt::driver_message());
        }
        out << "  rol " << data::kAdministratorRole << " otorgado a " << kScriptUser << " en "
            << application << "\n";
        return 0;
    }

  private:
    static bool count_employees(long& n) {
        rt::Connection& c = rt::thread_connection();
        rt::PreparedStatement* ps = c.acquire("SELECT COUNT(*) FROM EMP");
        if (!ps) return false;
        const int rc = ps->st.step();
        n = rc == rt::kStepRow ? static_cast<long>(ps->st.column_int(0)) : 0;
        c.release(ps);
        return rc == rt::kStepRow;
    }

    long employees_ = 0;
};

const host::Registration<Demo> registered_demo;

}  // namespace
