// VSY: the yearly system record (legal values of the year in force).
#pragma once

#include "runtime/table.h"

class VsyTable : public rt::Table {
  public:
    std::int32_t CNSVSY = 0;
    rt::String<4> ANO;
    double SAL_MIN_LEGA = 0;             // legal minimum wage
    double SAL_MIN_EMPR = 0;             // the employer's minimum wage
    double SAL_MIN_CONV = 0;             // the agreement's minimum wage
    const rt::Key* VSYLLAVE0 = nullptr;  // CNSVSY
    const rt::Key* VSYLLAVE = nullptr;   // ANO
    VsyTable();
};
extern thread_local VsyTable VSY;
