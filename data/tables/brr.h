// BRR: the neighbourhoods of a city.
#pragma once

#include "runtime/table.h"

class BrrTable : public rt::Table {
  public:
    rt::CString<3> DPTO;    // department of the country (CIU.DPTO)
    rt::CString<6> CIUDAD;  // city (CIU)
    rt::CString<21> BARRIO;
    rt::CString<61> NOMBRE;
    const rt::Key* BRRLLAVE = nullptr;  // DPTO, CIUDAD, BARRIO
    BrrTable();
};
extern thread_local BrrTable BRR;
