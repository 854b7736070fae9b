#include "host/rights_admin.h"

#include <pwd.h>
#include <unistd.h>

#include <ostream>
#include <vector>

#include "common/sql_literals.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/output.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

std::string system_user() {
    std::vector<char> buf(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    return {};
}

bool check_user_name(const std::string& user, const std::string& what, std::string& why) {
    if (rt::char_count(user) <= kUserWidth) return true;
    why = what + " \"" + user + "\" tiene " + std::to_string(rt::char_count(user)) +
          " caracteres: los derechos guardan " + std::to_string(kUserWidth) +
          " y no se recorta (sería otro usuario)";
    return false;
}

long rights_administrators() {
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql(
            "SELECT COUNT(*) FROM DPU WHERE DPU.APLICACION = " + FNSQLFMT(kRightsApplication) +
            " AND DPU.PROCESO = " + FNSQLFMT(kRightsAdministration)) ||
        !WDUM.next())
        return -1;
    return static_cast<long>(rt::to_long(WDUM.C1.str()));
}

int first_rights_administrator(const std::string& user, Output& output) {
    if (user.empty()) {
        return output.failure(
            "no se sabe qué usuario del sistema ejecuta nomina: no hay administrador de los "
            "derechos");
    }
    std::string why;
    if (!check_user_name(user, "el usuario del sistema", why)) return output.failure(why);
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    if (!t.active())
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    // Two first calls at once take turns: the second finds the first's administrator.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/DPU'))"))
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    const long n = rights_administrators();
    if (n < 0) return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    if (n > 0) return 0;
    if (!grant_right(user, kRightsApplication, kRightsAdministration, true, true, true, false) ||
        !t.commit()) {
        return output.failure("no se pudo crear el administrador de los derechos: " +
                              rt::driver_message());
    }
    output.text() << "Administrador de los derechos de esta base de datos: " << user
                  << " (el usuario del sistema que la preparó)\n";
    return 0;
}

}  // namespace host
