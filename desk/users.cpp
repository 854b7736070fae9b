/*
 * Stores passwords as salted hashes in the DSU table and checks sign-ins against them, with a
 * count of failures and a timed lock in the same row. Setting a password and signing in share the
 * global DSU record buffer, so each clears it, fills in the user and reads the row before touching
 * other fields. Signing in lets the UI lock go while hashing, then reads the row again before it
 * decides. The random texts and the secret comparison use the same library but no table.
 */
#include "desk/users.h"

#include <sodium.h>

#include <chrono>
#include <string>

#include "data/tables/dsu.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"

namespace desk {

namespace {

double now_seconds() {
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool valid_user(std::string_view user) {
    if (user.empty() || user.size() > kMaxUser) return false;
    for (char ch : user) {
        // The cast keeps the bytes of accented UTF-8 letters from counting as negative, and so as
        // control characters, where char is signed.
        if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    return true;
}

// A hash of nothing anybody types, checked when the user is unknown so that an unknown
// user takes as long to refuse as a wrong password.
const std::string& decoy_hash() {
    // Computed on the first call and kept; the random password behind it is dropped. An empty text
    // means hashing failed.
    static const std::string h = [] {
        char out[crypto_pwhash_STRBYTES];
        const std::string p = random_token(16);
        if (crypto_pwhash_str(out, p.data(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            return std::string();
        }
        return std::string(out);
    }();
    return h;
}

}  // namespace

bool start_hashing() {
    // sodium_init gives 1 when the library was already started, which counts as success too.
    static const bool started = sodium_init() >= 0;
    return started;
}

std::string random_token(std::size_t bytes) {
    start_hashing();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // The extra byte is for the terminating zero sodium_bin2hex writes: 16 bytes need 33 places,
    // and 32 digits remain after pop_back.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                   raw.size());
    hex.pop_back();
    return hex;
}

bool same_secret(std::string_view a, std::string_view b) {
    // Two empty texts don't match, so an absent secret never equals another absent one.
    if (a.size() != b.size() || a.empty()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool set_password(std::string_view user, std::string_view password, std::string& why) {
    if (!start_hashing()) {
        why = "no se pudo iniciar la biblioteca de claves";
        return false;
    }
    if (!valid_user(user)) {
        why = "usuario no válido (de 1 a " + std::to_string(kMaxUser) + " caracteres)";
        return false;
    }
    if (password.size() < 8 || password.size() > kMaxPassword) {
        why = "la clave debe tener de 8 a " + std::to_string(kMaxPassword) + " caracteres";
        return false;
    }
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        why = "no hay memoria para calcular la clave";
        return false;
    }
    rt::OpenedHere dsu(DSU);
    DSU.clear();
    DSU.USUARIO = std::string(user);
    const bool found = DSU.get(DSU.DSULLAVE);
    // A failed read means a new user only when the error is record-not-found; any other error
    // stops here, before a row is added.
    if (!found && rt::error_code() != rt::kRecordNotFound) {
        why = "no se pudo leer el usuario: " + rt::driver_message();
        return false;
    }
    if (!found) {
        DSU.clear();
        DSU.USUARIO = std::string(user);
    }
    DSU.CLAVE = std::string(out);
    DSU.FALLAS = 0;
    // Zero lies before any current time, so it reads as not locked.
    DSU.BLOQUEO = 0;
    if (!(found ? DSU.put() : DSU.add())) {
        why = "no se pudo guardar la clave: " + rt::driver_message();
        return false;
    }
    return true;
}

SignIn sign_in(std::string_view user, std::string_view password, const SignInPolicy& policy) {
    if (!start_hashing() || !valid_user(user) || password.size() > kMaxPassword) {
        return SignIn::Refused;
    }
    // The hash takes a tenth of a second on purpose: checked with the UI lock let go, so that
    // the pages of signed-in users never wait for someone's sign-in.
    auto matches = [&](const std::string& hash) {
        rt::UiLockReleased free_for_pages;
        return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    };
    rt::OpenedHere dsu(DSU);
    DSU.clear();
    DSU.USUARIO = std::string(user);
    if (!DSU.get(DSU.DSULLAVE)) {
        const std::string& d = decoy_hash();
        if (!d.empty()) static_cast<void>(matches(d));
        return SignIn::Refused;
    }
    // A locked user is turned away before the costly hash.
    if (DSU.BLOQUEO > now_seconds()) return SignIn::Locked;
    const bool good = matches(DSU.CLAVE.clip());
    // The row as it stands now: other sign-ins of the user may have counted meanwhile.
    DSU.clear();
    DSU.USUARIO = std::string(user);
    if (!DSU.get(DSU.DSULLAVE)) return SignIn::Refused;
    const double now = now_seconds();
    if (DSU.BLOQUEO > now) return SignIn::Locked;
    if (good) {
        if (DSU.FALLAS != 0 || DSU.BLOQUEO != 0) {
            DSU.FALLAS = 0;
            DSU.BLOQUEO = 0;
            DSU.put();
        }
        return SignIn::Accepted;
    }
    DSU.FALLAS = static_cast<std::int16_t>(DSU.FALLAS + 1);
    // With 5 attempts and 4 failures stored, this one makes 5: the count returns to 0 and the lock
    // ends 900 seconds from now, after which the user has five new attempts.
    const bool lock = DSU.FALLAS >= policy.attempts;
    if (lock) {
        DSU.FALLAS = 0;
        DSU.BLOQUEO = now + static_cast<double>(policy.lock_seconds);
    }
    DSU.put();
    return lock ? SignIn::Locked : SignIn::Refused;
}

}  // namespace desk
