// CIU: cities, each in its department.
#pragma once

#include "runtime/table.h"

class CiuTable : public rt::Table {
  public:
    rt::CString<6> CIUDAD;   // city code
    rt::CString<41> NOMBRE;  // name
    rt::CString<3> DPTO;     // department code
    // Fields added later go here, after the ones above (and the same order in ciu.cpp).
    const rt::Key* CIULLAVE = nullptr;  // CIUDAD
    CiuTable();
};
extern thread_local CiuTable CIU;
