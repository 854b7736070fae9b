// CUE: the plan of accounts of each company.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CueTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> CUENTA;
    rt::CString<61> DESCRIPCION;  // name of the account
    rt::CString<2> IND_APLICA;    // kind of account
    rt::CString<2> INDRETENCION;  // "S": a withholding account
    rt::CString<21> CPTORETEN;    // its withholding concept
    rt::CString<21> NEMONICO;
    rt::CString<31> CUENTAFISCAL;
    // Fields added later go here, after the ones above (and the same order in cue.cpp).
    const rt::Key* CUELLAVE = nullptr;  // COMPANIA, CUENTA
    CueTable();
};
extern thread_local CueTable CUE;
