// EPRX: the outside companies of the applicants' experience and references.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class EprxTable : public rt::Table {
  public:
    rt::CString<21> EMPRESA;
    rt::CString<13> NIT;
    rt::CString<2> DV;          // check digit
    rt::CString<61> RAZON;      // company name
    rt::CString<41> REP_LEGAL;  // legal representative
    rt::CString<36> TELEFONO;
    rt::CString<4> DPTO;
    rt::CString<6> MUNICIPIO;
    // Fields added later go here, after the ones above (and the same order in eprx.cpp).
    const rt::Key* EPRXLLAVE = nullptr;  // EMPRESA
    EprxTable();
};
extern thread_local EprxTable EPRX;
