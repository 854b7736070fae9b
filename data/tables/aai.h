// AAI: the groupings of transaction types, each type with the sign it adds with.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class AaiTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<21> AGRUPACION;
    rt::CString<3> TRANS;
    rt::CString<2> SIGNO;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* AAILLAVE = nullptr;  // COMPANIA, BODEGA, AGRUPACION, TRANS
    AaiTable();
};
extern thread_local AaiTable AAI;
