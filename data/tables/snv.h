// SNV: the social-security novelty codes (entry, retirement, unpaid leave ...).
#pragma once

#include "runtime/table.h"

class SnvTable : public rt::Table {
  public:
    rt::CString<4> COD_NOVEDAD;
    rt::CString<26> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in snv.cpp).
    const rt::Key* SNVLLAVE = nullptr;  // COD_NOVEDAD
    SnvTable();
};
extern thread_local SnvTable SNV;
