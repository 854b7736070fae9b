// MAU: the warnings of the self-assessment runs, one line each, kept under the number of
// the run that wrote them so that two runs side by side neither mix nor remove each
// other's lines.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MauTable : public rt::Table {
  public:
    std::int32_t CNSMAU = 0;  // line number, given by the database on insert
    std::int32_t CNSRUN = 0;  // the run's number
    rt::CString<101> RECORD;  // the line, 100 characters
    // Fields added later go here, after the ones above (and the same order in mau.cpp).
    const rt::Key* MAULLAVE0 = nullptr;  // CNSMAU
    const rt::Key* MAULLAVE = nullptr;   // CNSRUN, CNSMAU: a run's lines in the order written
    MauTable();
};
extern thread_local MauTable MAU;
