// CSL: the selection criteria of a process.
#pragma once

#include <cstdint>

#include "runtime/table.h"
#include "runtime/text.h"

class CslTable : public rt::Table {
  public:
    rt::CString<21> NSPSL;  // selection process (PSL)
    rt::CString<31> CRITERIO;
    rt::CString<3> TP_CRITERIO;  // kind of criterion
    std::int32_t TOPE = 0;       // limit
    // Fields added later go here, after the ones above (and the same order in csl.cpp).
    const rt::Key* CSLLLAVE = nullptr;  // NSPSL, CRITERIO
    CslTable();
};
extern thread_local CslTable CSL;
