// MTRA: the monthly totals of an article and batch by transaction type.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class MtraTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> TRANS;
    rt::CString<17> ARTICULO;
    rt::CString<41> LOTENROINTERNO;
    double CANTIDAD = 0;
    double COSTO_TOTAL = 0;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* MTRALLAVE =
        nullptr;  // COMPANIA, BODEGA, ANO, MES, ARTICULO, TRANS, LOTENROINTERNO
    MtraTable();
};
extern thread_local MtraTable MTRA;
