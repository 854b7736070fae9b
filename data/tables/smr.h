// SMR: the employee's contracts under direct contracting, one per contract (hire and retirement).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class SmrTable : public rt::Table {
  public:
    std::int32_t CNSSMR = 0;
    rt::CString<21> CODIGOEMP;  // employee
    rt::Date FCH_ING;           // hire date of the contract
    rt::Date FCH_RET;           // retirement date of the contract
    rt::CString<21> IDF_CTR;    // contract identifier: the self-assessment branch
    rt::CString<21> CDG_OBR;    // the work (OBR) the contract is for
    // Fields added later go here, after the ones above (and the same order in smr.cpp).
    const rt::Key* SMRLLAVE0 = nullptr;  // CNSSMR
    SmrTable();
};
extern thread_local SmrTable SMR;
