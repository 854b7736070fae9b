// CUMA: the accounting masters of the modules that hand entries over: one row per master, whose
// text goes with each line posted from it.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class CumaTable : public rt::Table {
  public:
    std::int32_t CNSCUMA = 0;  // given by the database on insert
    rt::CString<21> COMPANIA;
    rt::CString<131> TEXTO;
    // Fields added later go here, after the ones above (and the same order in cuma.cpp).
    const rt::Key* CUMALLAVE0 = nullptr;  // CNSCUMA
    CumaTable();
};
extern thread_local CumaTable CUMA;
