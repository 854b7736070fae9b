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
    // What links the line to the invoice and the payment order it was applied to.
    rt::CString<41> CNSFCT;     // the invoice
    rt::CString<17> N_FACTURA;  // its number
    rt::CString<3> ESTADO;
    rt::Date F_APLICA{};        // when it was applied
    double VR_APLICA = 0;       // the amount applied
    std::int16_t N_APLICA = 0;  // applications counted
    rt::CString<41> CNSCIG;     // the payment order ("XXX" once the order is annulled)
    rt::CString<3> IND_FCT;     // "1": applied to the invoice itself, "0" released
    rt::CString<3> IND_NDC;     // "1": the note's applied amount follows the line
    // Fields added later go here, after the ones above (and the same order in ndch.cpp).
    const rt::Key* NDCHLLAVE = nullptr;  // NDCCNS, N_CUOTA
    NdchTable();
};
extern thread_local NdchTable NDCH;
