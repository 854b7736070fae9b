// TRCP: the structure tree: a child structure index under its parent.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class TrcpTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> INDICEPAPA;
    rt::CString<21> INDICEHIJO;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* TRCPLLAVE = nullptr;  // COMPANIA, INDICEPAPA, INDICEHIJO
    TrcpTable();
};
extern thread_local TrcpTable TRCP;
