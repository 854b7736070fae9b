// DEP: departments (the country's first-level divisions), each in its country.
#pragma once

#include "runtime/table.h"

class DepTable : public rt::Table {
  public:
    rt::CString<3> DPTO;     // department code
    rt::CString<41> NOMBRE;  // name
    rt::CString<16> PAIS;    // country code
    // Fields added later go here, after the ones above (and the same order in dep.cpp).
    const rt::Key* DEPLLAVE = nullptr;  // DPTO
    DepTable();
};
extern thread_local DepTable DEP;
