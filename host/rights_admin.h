// Who administers the rights of a database: the operating-system users holding the right to
// grant and revoke rights, kept in the rights table as any other right.
#pragma once

#include <cstddef>
#include <string>

namespace host {

class Output;

constexpr const char* kRightsApplication = "NOMINA";
constexpr const char* kRightsAdministration = "NOMINA:DERECHOS";
// Characters of a user name the rights table keeps.
constexpr std::size_t kUserWidth = 30;

// The name of the operating-system user running the program ("" when unknown).
std::string system_user();

// False, with `why` saying so, for a user name longer than the rights table keeps (cut, it
// would be another user); `what` names it in the message.
bool check_user_name(const std::string& user, const std::string& what, std::string& why);

// How many users administer the rights; -1 when they could not be read.
long rights_administrators();

// Makes `user` the administrator of the rights when the database has none; 0 when there is
// one afterwards, 1 (a failure counted and told) otherwise.
int first_rights_administrator(const std::string& user, Output& output);

}  // namespace host
