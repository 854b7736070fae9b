// CPTV: the concepts of each collective agreement.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CptvTable : public rt::Table {
  public:
    std::int32_t CNSCPTV = 0;
    rt::CString<5> CONCEPTO;
    rt::CString<21> CONVENIO;  // agreement code
    // Fields added later go here, after the ones above (and the same order in cptv.cpp).
    const rt::Key* CPTVLLAVE0 = nullptr;  // CNSCPTV
    const rt::Key* CPTVLLAVE = nullptr;   // CONCEPTO, CONVENIO
    CptvTable();
};
extern thread_local CptvTable CPTV;
