// OCPC: the charges of a purchase order beside its items (freight, insurance...), each with
// its structure.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class OcpcTable : public rt::Table {
  public:
    std::int32_t CNSOCPC = 0;  // given by the database on insert
    std::int32_t CNSOCP = 0;
    rt::CString<17> CONCEPTO;
    double VALOR = 0;
    rt::CString<21> UBICACION;
    rt::CString<21> CCOSTO;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;
    rt::CString<21> PROYECTO;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    // Fields added later go here, after the ones above (and the same order in ocpc.cpp).
    const rt::Key* OCPCLLAVE0 = nullptr;  // CNSOCPC
    const rt::Key* OCPCLLAVE = nullptr;   // CNSOCP
    OcpcTable();
};
extern thread_local OcpcTable OCPC;
