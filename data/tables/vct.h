// VCT: the accounting control row of each company: its closing date.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class VctTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::Date FECHACIERRE{};  // accounting closing date
    // Fields added later go here, after the ones above (and the same order in vct.cpp).
    const rt::Key* VCTLLAVE = nullptr;  // COMPANIA
    VctTable();
};
extern thread_local VctTable VCT;
