// NDCH: the lines of a financial note: account, side, amount, third party and structure.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NdchTable : public rt::Table {
  public:
    rt::CString<41> NDCCNS;
    std::int16_t N_CUOTA = 0;  // line (instalment) number
    double VALOR = 0;
    rt::CString<31> IMPUTACION;  // accounting account
    rt::CString<3> DB_CR;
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
    rt::CString<5> CPTORETEN;  // withholding concept, base and rate
    double BASE = 0;
    double TASA = 0;
    rt::CString<41> MCPCNS;  // voucher of its posting
    // Fields added later go here, after the ones above (and the same order in ndch.cpp).
    const rt::Key* NDCHLLAVE = nullptr;  // NDCCNS, N_CUOTA
    NdchTable();
};
extern thread_local NdchTable NDCH;
