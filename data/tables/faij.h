// FAIJ: the lines of a cash sale (FACJ): an article ("A") or a cash concept ("C"), its amount,
// currency and structure.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class FaijTable : public rt::Table {
  public:
    std::int32_t CNSFAIJ = 0;  // given by the database on insert
    std::int32_t CNSFACJ = 0;
    std::int16_t N_LINEA = 0;
    rt::CString<2> TIPO;
    rt::CString<17> ARTICULO;
    rt::CString<17> CONCEPTO;
    double VALOR = 0;
    rt::CString<4> MONEDA;
    rt::CString<21> IDTERCERO;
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
    // Fields added later go here, after the ones above (and the same order in faij.cpp).
    const rt::Key* FAIJLLAVE0 = nullptr;  // CNSFAIJ
    const rt::Key* FAIJLLAVE = nullptr;   // CNSFACJ
    FaijTable();
};
extern thread_local FaijTable FAIJ;
