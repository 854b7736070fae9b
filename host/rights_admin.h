// Who administers the rights of a database: the operating-system users holding the right to
// grant and revoke rights, kept in the rights table as any other right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/roles.h"

namespace host {

class Output;

constexpr const char* kRightsApplication = "NOMINA";
constexpr const char* kRightsAdministration = data::kRightsAdministrationKey;
// Characters of a user name the rights table keeps.
constexpr std::size_t kUserWidth = 30;

// The name of the operating-system user running the program ("" when unknown).
std::string system_user();

// False, with `why` saying so, for a user name longer than the rights table keeps (cut, it
// would be another user); `what` names it in the message.
bool check_user_name(const std::string& user, const std::string& what, std::string& why);

// How many users administer the rights (by the right itself or by a role giving it); -1 when
// they could not be read.
long rights_administrators();

// Writes the standard roles and gives `user` the administrator's role, in the caller's
// transaction (the one that makes the database's schema); false when a write failed.
bool made_rights_administrator(const std::string& user);

// Writes the standard roles that are missing, then gives `user` the administrator's role
// when the database has no administrator of its rights; 0 when there is one afterwards, 1
// (a failure counted and told) otherwise.
int first_rights_administrator(const std::string& user, Output& output);

// A command runs as the operating-system user; `user`, named on the command line, may be
// another only when the system user administers the rights (acting for a clerk) or when the
// database has no administrator of its rights yet. 0 when the session may go on as `user`,
// else the refusal told and counted (its exit status, 1).
int refused_acting_as(const std::string& user, Output& output);

// The refusal of the session's user for the keys he lacks: "el usuario luis no tiene derecho
// a K (rol contabilidad) en NOMINA (un administrador de los derechos lo otorga con nomina
// rights --rol contabilidad --db ... --usuario luis)".
std::string missing_rights_text(const std::vector<std::string>& keys);

// A change of the whole database (the demo company, the standard configuration over an
// office's): 0 when the session's user administers the rights, or while the database has no
// administrator of its rights yet; else the refusal told and counted (its exit status, 1).
int refused_unless_rights_administrator(Output& output);

// The session's user's rights to the keys: 0 when he holds every one, else the refusal told
// and counted (its exit status, 1).
int refused_without_rights(const std::vector<std::string>& keys, Output& output);
// The same for every right the command of these words checks (data::command_rights).
int refused_without_command_rights(std::string_view words, Output& output);

}  // namespace host
