// PRO: the third parties of the accounting (suppliers, entities, funds): their code, NIT and
// alternative identification.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ProTable : public rt::Table {
  public:
    rt::CString<21> IDTERCERO;  // the third party's code
    rt::CString<21> NIT;
    rt::CString<21> IDALTERNA1;  // alternative identification
    rt::CString<101> RAZON_SOCIAL;
    // Fields added later go here, after the ones above (and the same order in pro.cpp).
    rt::CString<5> BANCO;  // the third party's bank account
    rt::CString<21> SUCURSAL;
    rt::CString<31> CTA_BCO;
    rt::CString<2> TIPO_CTA;
    rt::CString<7> CLASE_DOCTO;  // document class
    rt::CString<61> DIRECCION;
    rt::CString<2> DV;                      // check digit of the NIT
    rt::CString<3> TIPO_ID;                 // kind of identification
    rt::CString<6> CIUDAD;                  // city (CIU)
    rt::Date FECHA{};                       // the third party's date (of its registration)
    const rt::Key* PROLLAVE = nullptr;      // IDTERCERO
    const rt::Key* PROLLAVE_NIT = nullptr;  // NIT (not unique)
    ProTable();
};
extern thread_local ProTable PRO;
