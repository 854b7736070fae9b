// CUZ: the accounts whose balances a line on an account also moves (the account itself and its
// parents).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CuzTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> CUENTA;
    rt::CString<31> CUENTASUMA;  // account whose balance moves
    // Fields added later go here, after the ones above (and the same order in cuz.cpp).
    const rt::Key* CUZLLAVE = nullptr;  // COMPANIA, CUENTA, CUENTASUMA
    CuzTable();
};
extern thread_local CuzTable CUZ;
