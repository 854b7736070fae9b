// nomina rights: the rights of users to run procedures, listed, granted or revoked.
#include <ostream>
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/dpu.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct RightsOptions {
    std::string grant, revoke;  // a procedure key
    bool add = false, change = false, remove = false, view_only = false;
};

// Lists every user's rights, or grants or revokes one to the session's user. Granting and
// revoking need `acting` (the operating-system user) to hold the administration right; the
// first call on a database without an administrator makes `acting` its administrator, and
// the last administrator's right is not revoked.
int run_rights(const RightsOptions& o, const std::string& acting, host::Output& output) {
    std::ostream& out = output.text();
    auto refuse = [&output](const std::string& message) { return output.failure(message); };
    const std::string user = WEP.USUARIO.clip(), application = WEP.APLICACION.clip();
    if (const int status = host::first_rights_administrator(acting, output); status != 0)
        return status;
    if (!o.grant.empty() || !o.revoke.empty()) {
        // Rights are given and taken by an administrator of them: the user of the system who
        // runs nomina (--user names whom the right is for, and anyone may type it).
        if (!O_VERIFI(acting, host::kRightsApplication, host::kRightsAdministration)) {
            if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
                return refuse("no se pudieron leer los derechos: " + rt::driver_message());
            return refuse("el usuario del sistema " + acting +
                          " no tiene derecho a administrar los derechos (" +
                          host::kRightsAdministration + " en " + host::kRightsApplication +
                          "): pídaselo a un administrador");
        }
        // The last administrator stays: with none, the next caller would become one.
        if (!o.revoke.empty() && rt::upper(rt::clip(o.revoke)) == host::kRightsAdministration &&
            rt::upper(application) == host::kRightsApplication &&
            O_VERIFI(user, host::kRightsApplication, host::kRightsAdministration) &&
            host::rights_administrators() == 1) {
            return refuse("el usuario " + user +
                          " es el único administrador de los derechos: otorgue antes " +
                          host::kRightsAdministration + " a otro usuario");
        }
    }
    if (!o.grant.empty()) {
        if (!grant_right(user, application, o.grant, o.add, o.change, o.remove, o.view_only)) {
            return refuse("no se pudo otorgar el derecho: " + rt::driver_message());
        }
        out << "Derecho otorgado a " << user << " en " << application << ": " << rt::upper(o.grant)
            << "\n";
        return 0;
    }
    if (!o.revoke.empty()) {
        if (!revoke_right(user, application, o.revoke)) {
            return refuse("no se pudo retirar el derecho: " + rt::driver_message());
        }
        out << "Derecho retirado a " << user << " en " << application << ": " << rt::upper(o.revoke)
            << "\n";
        return 0;
    }
    rt::OpenedHere dpu(DPU);
    if (!DPU.send_sql("SELECT * FROM DPU ORDER BY USUARIO, APLICACION, PROCESO")) {
        return refuse("no se pudieron leer los derechos: " + rt::driver_message());
    }
    out << "Usuario\tAplicación\tProcedimiento\tAdicionar\tModificar\tBorrar\tSolo consulta\n";
    long n = 0;
    while (DPU.next()) {
        ++n;
        out << DPU.USUARIO.clip() << "\t" << DPU.APLICACION.clip() << "\t" << DPU.PROCESO.clip()
            << "\t" << (DPU.A_ADI ? "S" : "N") << "\t" << (DPU.A_MOD ? "S" : "N") << "\t"
            << (DPU.A_BOR ? "S" : "N") << "\t" << (DPU.A_VERONLY ? "S" : "N") << "\n";
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        return refuse("no se pudieron leer los derechos: " + rt::driver_message());
    }
    out << "Derechos: " << n << "\n";
    return 0;
}

class Rights final : public host::Command {
  public:
    Rights()
        : Command({"rights",
                   host::Stage::Administration,
                   50,
                   "listar los derechos de los usuarios sobre los procedimientos, u otorgar o "
                   "retirar uno al usuario que nombra --user",
                   "Nomina:Derechos",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--grant", o_.grant, "procedimiento que se otorga, p. ej. Beno2:Aut506");
        command.add_option("--revoke", o_.revoke, "procedimiento que se retira");
        command.add_flag("--add", o_.add, "con --grant: puede adicionar");
        command.add_flag("--change", o_.change, "con --grant: puede modificar");
        command.add_flag("--delete", o_.remove, "con --grant: puede borrar");
        command.add_flag("--view-only", o_.view_only, "con --grant: solo consulta");
    }

    std::string check() const override {
        if (!o_.grant.empty() && !o_.revoke.empty()) return "rights: --grant o --revoke, no ambos";
        return {};
    }

    std::string example() const override {
        return "nomina rights --db empresa.db --user ana --grant Beno2:Aut506";
    }

    int run(host::Session& s) override { return run_rights(o_, host::system_user(), s.output); }

  private:
    RightsOptions o_;
};

const host::Registration<Rights> registered_rights;

}  // namespace
