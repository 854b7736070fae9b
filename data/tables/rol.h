// ROL: the rights each role gives, a row per procedure key in an application with the four
// flags of a right (add, change, delete, view only). A role is a named set of rights that
// users are given as a whole (URO).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class RolTable : public rt::Table {
  public:
    rt::CString<31> ROL;
    rt::CString<31> APLICACION;
    rt::CString<41> PROCESO;  // the procedure key, upper-cased
    std::uint8_t A_ADI = 0;
    std::uint8_t A_MOD = 0;
    std::uint8_t A_BOR = 0;
    std::uint8_t A_VERONLY = 0;
    // Fields added later go here, after the ones above (and the same order in rol.cpp).
    const rt::Key* ROLLLAVE = nullptr;    // ROL, APLICACION, PROCESO
    const rt::Key* ROLPROCESO = nullptr;  // APLICACION, PROCESO, ROL
    RolTable();
};
extern thread_local RolTable ROL;
