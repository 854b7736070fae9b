// IDD: the indicators of the job descriptions (duties, requirements ...).
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class IddTable : public rt::Table {
  public:
    rt::CString<5> IND_DESCR;
    rt::CString<256> DESCRIPCION;
    rt::CString<21> TIPO;
    // Fields added later go here, after the ones above (and the same order in idd.cpp).
    const rt::Key* IDDLLAVE = nullptr;  // IND_DESCR
    IddTable();
};
extern thread_local IddTable IDD;
