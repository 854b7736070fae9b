/*
 * Finds out who runs the program, who administers the rights of the database, and whether the
 * session's user may go on. Two ways lead to the first administrator: made_rights_administrator
 * while the schema is made, and first_rights_administrator afterwards, which also tells what the
 * former did through made_with_schema. The refusal functions return 0 to continue, or else the
 * status of the failure they report. Those that check keys read the user and application from WEP,
 * so the session must be set there before they are called.
 */
#include "host/rights_admin.h"

#include <pwd.h>
#include <unistd.h>

#include <ostream>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/help.h"
#include "host/output.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

// Goes by the effective user, which differs from the one who logged in when the program runs under
// sudo. The name points into buf, so it has to be copied into the returned string before buf goes
// away.
std::string system_user() {
    std::vector<char> buf(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    return {};
}

// A name of exactly 30 characters passes and one of 31 is refused; why is written only on refusal.
bool check_user_name(const std::string& user, const std::string& what, std::string& why) {
    if (rt::char_count(user) <= kUserWidth) return true;
    why = what + " \"" + user + "\" tiene " + std::to_string(rt::char_count(user)) +
          " caracteres: los derechos guardan " + std::to_string(kUserWidth) +
          " y no se recorta (sería otro usuario)";
    return false;
}

long rights_administrators() {
    rt::OpenedHere w(WDUM);
    const std::string app = FNSQLFMT(kRightsApplication), key = FNSQLFMT(kRightsAdministration);
    // UNION drops repeated names, so a user who holds the right directly and through two roles
    // counts once. The join compares the application as well as the role, since a role of the same
    // name in another application must not count.
    if (!WDUM.send_sql("SELECT COUNT(*) FROM (SELECT DPU.USUARIO FROM DPU WHERE DPU.APLICACION = " +
                       app + " AND DPU.PROCESO = " + key +
                       " UNION SELECT URO.USUARIO FROM URO, ROL WHERE URO.APLICACION = " + app +
                       " AND ROL.APLICACION = URO.APLICACION AND ROL.ROL = URO.ROL"
                       " AND ROL.PROCESO = " +
                       key + ") ADMINISTRADORES") ||
        !WDUM.next())
        return -1;
    return static_cast<long>(rt::to_long(WDUM.C1.str()));
}

namespace {
// The administrator made with the schema, told once the command has run.
std::string made_with_schema;

void tell_administrator(const std::string& user, Output& output) {
    output.text() << "Administrador de los derechos de esta base de datos: " << user
                  << " (el usuario del sistema que la preparó, con el rol "
                  << data::kAdministratorRole << ")\n";
}
}  // namespace

// A name too long still gives true, so that the making of the schema goes on;
// first_rights_administrator makes the same check and reports it. The name is remembered only
// after both writes succeed.
bool made_rights_administrator(const std::string& user) {
    std::string why;
    if (!check_user_name(user, "el usuario del sistema", why)) return true;  // told later
    if (!data::install_standard_roles(kRightsApplication) ||
        !data::grant_role(user, kRightsApplication, data::kAdministratorRole))
        return false;
    made_with_schema = user;
    return true;
}

int first_rights_administrator(const std::string& user, Output& output) {
    if (user.empty()) {
        return output.failure(
            "no se sabe qué usuario del sistema ejecuta nomina: no hay administrador de los "
            "derechos");
    }
    std::string why;
    if (!check_user_name(user, "el usuario del sistema", why)) return output.failure(why);
    if (!data::install_standard_roles(kRightsApplication))
        return output.failure("no se pudieron escribir los roles: " + rt::driver_message());
    // The count and the grant share this transaction; the standard roles were written before it
    // began.
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    if (!t.active())
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    // Two first calls at once take turns: the second finds the first's administrator.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/DPU'))"))
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    // Counted only once the lock is held. PostgreSQL keeps that lock until the transaction ends,
    // so a second caller counts after the first has committed; a count taken earlier could give
    // both of them zero.
    const long n = rights_administrators();
    if (n < 0) return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    if (n > 0) {
        // Tells of the administrator only if this run made him along with the schema and for this
        // same user. Clearing the name keeps a later call from telling it again.
        if (!made_with_schema.empty() && made_with_schema == user) tell_administrator(user, output);
        made_with_schema.clear();
        return 0;
    }
    if (!data::grant_role(user, kRightsApplication, data::kAdministratorRole) || !t.commit()) {
        return output.failure("no se pudo crear el administrador de los derechos: " +
                              rt::driver_message());
    }
    tell_administrator(user, output);
    return 0;
}

// The cheap case comes first: a user working under his own name needs no read of the rights.
// Otherwise it is the system user's right that is checked, not that of the user he names.
int refused_acting_as(const std::string& user, Output& output) {
    const std::string acting = system_user();
    if (user == acting) return 0;
    if (O_VERIFI(acting, kRightsApplication, kRightsAdministration)) return 0;
    // A right not found is an ordinary "no" and goes on to the count below; any other error code
    // means the rights could not be read, and must not pass for a refusal.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    const long administrators = rights_administrators();
    if (administrators < 0)
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    // The failed lookup above may have left "record not found" behind, which later code could take
    // for an error of its own.
    rt::clear_error();
    if (administrators == 0) return 0;
    return output.failure("el usuario del sistema " + (acting.empty() ? "(desconocido)" : acting) +
                          " no tiene derecho a administrar los derechos (" + kRightsAdministration +
                          " en " + kRightsApplication + ", rol " + data::kAdministratorRole +
                          "): no puede trabajar como " + user +
                          " (--usuario nombra a otro usuario solo para un administrador de "
                          "los derechos)");
}

std::string missing_rights_text(const std::vector<std::string>& keys) {
    const std::string user = WEP.USUARIO.clip(), application = WEP.APLICACION.clip();
    std::string names;
    for (const std::string& k : keys) names += (names.empty() ? "" : ", ") + k;
    // The advice goes by the first key alone: lacking A and B, the user is told of the first role
    // that gives A, or of granting A itself when no role does. The names in the message still list
    // both.
    const std::vector<std::string> roles =
        keys.empty() ? std::vector<std::string>{} : data::roles_giving(application, keys.front());
    rt::clear_error();
    // whole_command names the user and the database.
    std::string how =
        roles.empty() ? "rights --otorgar " + keys.front() : "rights --rol " + roles.front();
    return "el usuario " + user + " no tiene derecho a " + names +
           data::roles_note(application, keys) + " en " + application +
           " (un administrador de los derechos lo otorga con " + whole_command(how) + ")";
}

// Gathers the missing keys before refusing, so one message names them all, whereas a failed read
// ends the check at once. An empty list of keys is granted.
int refused_without_rights(const std::vector<std::string>& keys, Output& output) {
    std::vector<std::string> missing;
    for (const std::string& k : keys) {
        if (O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), k)) continue;
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
            return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
        missing.push_back(k);
    }
    if (missing.empty()) return 0;
    return output.failure(missing_rights_text(missing));
}

int refused_unless_rights_administrator(Output& output) {
    const long administrators = rights_administrators();
    if (administrators < 0)
        return output.failure("no se pudieron leer los derechos: " + rt::driver_message());
    // With no administrator nobody could pass the check below, so the change is let through until
    // there is one.
    if (administrators == 0) return 0;
    return refused_without_rights({kRightsAdministration}, output);
}

// Words with no keys listed in data::command_rights give an empty list, which passes.
int refused_without_command_rights(std::string_view words, Output& output) {
    const std::vector<const char*>& keys = data::command_rights(words);
    return refused_without_rights({keys.begin(), keys.end()}, output);
}

}  // namespace host
