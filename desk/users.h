// The desk's users: passwords kept as hashes in DSU, the sign-in with its lock-out after
// failed attempts in a row, and the random texts of cookies and form tokens.
#pragma once

#include <string>
#include <string_view>

namespace desk {

// The hashing library started once; false when it cannot start.
bool start_hashing();

// A random text of `bytes` random bytes written as hexadecimal digits.
std::string random_token(std::size_t bytes = 32);
// Constant-time comparison of two texts.
bool same_secret(std::string_view a, std::string_view b);

// The longest user code and password the desk takes.
constexpr std::size_t kMaxUser = 30;
constexpr std::size_t kMaxPassword = 256;

// Sets or changes the user's password (its hash in DSU); the failed attempts and the lock
// are cleared. False with the reason in `why`.
bool set_password(std::string_view user, std::string_view password, std::string& why);

enum class SignIn { Accepted, Refused, Locked };
struct SignInPolicy {
    int attempts = 5;         // failed sign-ins in a row that lock the user
    long lock_seconds = 900;  // for how long
    // Failed sign-ins from one client address, whatever the users, that stop its sign-ins
    // for lock_seconds (counted over that long).
    int address_attempts = 30;
};
// Checks the password of the user against DSU: a failure counts one attempt, the last
// allowed one locks the user for a while; a locked user is refused whatever the password.
// Runs with the UI lock held by the caller, which it lets go while it checks the hash.
SignIn sign_in(std::string_view user, std::string_view password, const SignInPolicy& policy);

}  // namespace desk
