// DPU: the rights of each user to run a procedure key in an application, with the four
// flags that set a window's update mode (add, change, delete, view only). A user without a
// row for a key may not run it.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DpuTable : public rt::Table {
  public:
    rt::CString<31> USUARIO;
    rt::CString<31> APLICACION;
    rt::CString<41> PROCESO;  // the procedure key, upper-cased
    std::uint8_t A_ADI = 0;
    std::uint8_t A_MOD = 0;
    std::uint8_t A_BOR = 0;
    std::uint8_t A_VERONLY = 0;
    // Fields added later go here, after the ones above (and the same order in dpu.cpp).
    const rt::Key* DPULLAVE = nullptr;  // USUARIO, APLICACION, PROCESO
    DpuTable();
};
extern thread_local DpuTable DPU;
