// nomina close-period: the closing of a self-assessment period, and nomina rights: the
// rights of users to run procedures.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace host {

// Closes the self-assessment period in GLO.ANO and GLO.MES as the self-assessment main
// window does before its button: the calendar row of planilla type "I" must exist and be
// open, the self-assessment parameters must have a row; then the closing runs under the
// batch driver with "Aceptar" pressed. Prints the progress, the affiliations changed, the
// messages and the calendar's state. 0 when the period was closed, 1 otherwise.
int run_close_period(std::ostream& out, std::ostream& err);

struct RightsOptions {
    std::string grant, revoke;  // a procedure key
    bool add = false, change = false, remove = false, view_only = false;
};

// The right to grant and revoke rights, kept in the rights table as any other.
constexpr const char* kRightsApplication = "NOMINA";
constexpr const char* kRightsAdministration = "NOMINA:DERECHOS";
// Characters of a user name the rights table keeps.
constexpr std::size_t kUserWidth = 30;

// The name of the operating-system user running the program ("" when unknown).
std::string system_user();

// False, with `why` saying so, for a user name longer than the rights table keeps (cut, it
// would be another user); `what` names it in the message.
bool check_user_name(const std::string& user, const std::string& what, std::string& why);

// Makes `user` the administrator of the rights when the database has none; 0 when there is
// one afterwards, 1 (a failure counted, with the message on `err`) otherwise.
int first_rights_administrator(const std::string& user, std::ostream& out, std::ostream& err);

// Lists every user's rights, or grants or revokes one to the session's user. Granting and
// revoking need `acting` (the operating-system user) to hold the administration right; the
// first call on a database without an administrator makes `acting` its administrator, and
// the last administrator's right is not revoked.
int run_rights(const RightsOptions& o, const std::string& acting, std::ostream& out,
               std::ostream& err);

}  // namespace host
