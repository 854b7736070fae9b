// ARTL: the batches of an article.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class ArtlTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<17> ARTICULO;
    rt::CString<41> LOTENROINTERNO;
    rt::CString<41> DESCRIPCION;
    rt::Date F_VENCE{};
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* ARTLLLAVE = nullptr;  // COMPANIA, BODEGA, ARTICULO, LOTENROINTERNO
    ArtlTable();
};
extern thread_local ArtlTable ARTL;
