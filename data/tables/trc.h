// TRC: the structure dimensions each company uses.
#pragma once

#include "runtime/table.h"

class TrcTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> INDICE;
    rt::CString<46> DESCRIPCION;
    rt::CString<11> FORMACONCT;         // form of concatenation
    rt::CString<2> REEMPLAZA;           // replace flag
    rt::CString<2> INDJERARQUIA;        // hierarchy flag
    rt::CString<31> AATRXDIMID;         // analytic dimension of the outside ledger
    rt::CString<2> INDCIA;              // company flag
    const rt::Key* TRCLLAVE = nullptr;  // COMPANIA, INDICE
    TrcTable();
};
extern thread_local TrcTable TRC;
