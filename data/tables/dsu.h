// DSU: the users who sign in to the desk: the user's code as the rights know it, the hash
// of the password (never the password), the failed sign-ins in a row and the moment until
// which the user is locked after too many of them.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DsuTable : public rt::Table {
  public:
    rt::CString<31> USUARIO;
    rt::CString<129> CLAVE;   // the password hash, as the hashing library writes it
    std::int16_t FALLAS = 0;  // failed sign-ins in a row
    double BLOQUEO = 0;       // locked until this moment (seconds since 1970), 0: not locked
    // Fields added later go here, after the ones above (and the same order in dsu.cpp).
    const rt::Key* DSULLAVE = nullptr;  // USUARIO
    DsuTable();
};
extern thread_local DsuTable DSU;
