// PCE: the severance parameters; the first row is the one in force.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PceTable : public rt::Table {
  public:
    std::int32_t DIAS_ANO = 0;  // days of the severance year: 360 or 365
    rt::CString<13> TPDIASANO;  // how the service time is counted ("Nomina", "Calculado", blank)
    rt::Date F_ULT_CONS;        // date of the last severance consolidation
    rt::CString<2> PAG_INT;     // "S": the interest is paid with the consolidation
    // Fields added later go here, after the ones above (and the same order in pce.cpp).
    PceTable();
};
extern thread_local PceTable PCE;
