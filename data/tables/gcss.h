// GCSS: the counters of the generic consecutives, one per company, document code and level.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class GcssTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<41> DOCUMENTO;
    rt::CString<45> NIVEL;
    std::int32_t CONSECUTIVO = 0;  // last number issued
    std::int32_t LIMITE = 0;
    rt::Date FECHALIMITE{};
    // Fields added later go here, after the ones above (and the same order in gcss.cpp).
    const rt::Key* GCSSLLAVE = nullptr;  // COMPANIA, DOCUMENTO, NIVEL
    GcssTable();
};
extern thread_local GcssTable GCSS;
