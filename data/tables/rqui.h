// RQUI: the items of a requisition: quantity requested and where it is in process.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class RquiTable : public rt::Table {
  public:
    std::int32_t CNSRQUI = 0;
    std::int32_t CNSRQU = 0;
    rt::CString<17> ARTICULO;
    double Q_SOLICITADA = 0;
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
    rt::CString<2> TRAMITE;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* RQUILLAVE0 = nullptr;  // CNSRQUI
    const rt::Key* RQUILLAVE = nullptr;   // CNSRQU
    RquiTable();
};
extern thread_local RquiTable RQUI;
