// EMR: the earlier employments of an employee (re-entries), one row per employment that
// ended before the one in force.
#pragma once

#include "runtime/table.h"

class EmrTable : public rt::Table {
  public:
    std::int32_t CNSEMR = 0;
    rt::CString<21> EMPLEADO;
    rt::String<20> DOCTO_IDENT;
    rt::Date F_ANTIGUEDAD;  // first day of that employment
    rt::Date F_RETIRO;      // its retirement date
    // Fields added later go here, after the ones above (and the same order in emr.cpp).
    const rt::Key* EMRLLAVE0 = nullptr;  // CNSEMR
    EmrTable();
};
extern thread_local EmrTable EMR;
