// OCPI: the items of a purchase order: quantity ordered and received.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class OcpiTable : public rt::Table {
  public:
    std::int32_t CNSOCPI = 0;
    std::int32_t CNSOCP = 0;
    rt::CString<17> ARTICULO;
    double Q_OC = 0;
    double Q_RECIBIDA = 0;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<21> PROYECTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;
    rt::CString<21> UBICACION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> IDTERCERO;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* OCPILLAVE0 = nullptr;  // CNSOCPI
    const rt::Key* OCPILLAVE = nullptr;   // CNSOCP
    OcpiTable();
};
extern thread_local OcpiTable OCPI;
