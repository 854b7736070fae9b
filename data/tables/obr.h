// OBR: the works (sites) contracts are made for.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ObrTable : public rt::Table {
  public:
    rt::CString<21> CDG_OBR;  // work code
    rt::CString<41> NOMBRE;
    rt::CString<21> FAX_OBR;  // the cost centre of the work
    // Fields added later go here, after the ones above (and the same order in obr.cpp).
    const rt::Key* OBRLLAVE = nullptr;  // CDG_OBR
    ObrTable();
};
extern thread_local ObrTable OBR;
