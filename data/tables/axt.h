// AXT: the kinds of aid, each with the concept that pays it. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class AxtTable : public rt::Table {
  public:
    rt::CString<5> AUXILIO;
    rt::CString<41> DESCRIPCION;
    rt::CString<5> CONCEPTO;    // concept of the aid's rows
    std::int32_t COND_PER = 0;  // period condition under which the aid is paid
    // Fields added later go here, after the ones above (and the same order in axt.cpp).
    const rt::Key* AXTLLAVE = nullptr;  // AUXILIO
    AxtTable();
};
extern thread_local AxtTable AXT;
