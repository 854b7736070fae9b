// RQU: the requisitions of a warehouse.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class RquTable : public rt::Table {
  public:
    std::int32_t CNSRQU = 0;
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<2> ESTADO;
    rt::Date F_RQU{};
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* RQULLAVE0 = nullptr;  // CNSRQU
    RquTable();
};
extern thread_local RquTable RQU;
