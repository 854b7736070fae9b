// SAIL: the monthly balance of one batch of an article.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class SailTable : public rt::Table {
  public:
    std::int32_t CNSSAIL = 0;
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<17> ARTICULO;
    rt::CString<41> LOTENROINTERNO;
    double Q_INICIAL = 0;
    double EXIST = 0;
    double COSTO_I = 0;
    double COSTO = 0;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* SAILLAVE0 = nullptr;   // CNSSAIL
    const rt::Key* SAILLLAVE = nullptr;   // COMPANIA, BODEGA, ANO, MES, ARTICULO, LOTENROINTERNO
    const rt::Key* SAILLLAVE1 = nullptr;  // COMPANIA, BODEGA, ARTICULO, LOTENROINTERNO, ANO, MES
    SailTable();
};
extern thread_local SailTable SAIL;
