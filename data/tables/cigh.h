// CIGH: the accounting lines of a payment order, per order and invoice.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CighTable : public rt::Table {
  public:
    rt::CString<41> CNSCIG;
    rt::CString<41> CNSFCT;
    std::int16_t N_CUOTA = 0;
    rt::CString<31> IMPUTACION;  // accounting account
    double VALOR = 0;
    rt::CString<3> DB_CR;
    rt::CString<4> MONEDA;
    rt::CString<2> ESTADO;
    double TRM = 0;
    rt::CString<41> NDCCNS;
    std::int16_t N_NDCH = 0;
    rt::CString<41> CNSCIGT;
    rt::CString<2> TP_APLICACION;
    rt::CString<2> CXP_CXC;
    rt::CString<2> IND_RET;
    rt::CString<21> CCOSTO;
    rt::CString<21> PROYECTO;
    rt::CString<21> UBICACION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> SECCION;
    rt::CString<21> PRODUCTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> IDTERCERO;
    rt::CString<2> NDC_APL;
    rt::CString<17> N_NOTA;
    rt::CString<2> CLASENOTA;
    rt::CString<17> N_FACTURA;
    double BASE = 0;
    double TASA = 0;
    rt::CString<5> CPTORETEN;
    rt::CString<41> MCPCNS;
    rt::CString<256> DETALLE;
    rt::CString<3> NTZ;
    rt::CString<41> CNSMBC;
    rt::CString<17> N_CHEQUE;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<13> N_PRESTAMO;
    rt::CString<21> REMISION;
    rt::Date FCH_PRG_DATE{};
    rt::Time FCH_PRG_TIME{};
    rt::Date F_O_EGRESO_DATE{};
    rt::Time F_O_EGRESO_TIME{};
    rt::Date F_A_ORDENDEPAGO_DATE{};
    rt::Time F_A_ORDENDEPAGO_TIME{};
    rt::Date FCH_PAGO_DATE{};
    rt::Time FCH_PAGO_TIME{};
    rt::CString<30> ELABORO_O_EGRESO;
    rt::CString<30> A_ORDENDEPAGO;
    rt::CString<30> ELABORO_PAGO;
    // Fields added later go here, after the ones above (and the same order in cigh.cpp).
    const rt::Key* CIGHLLAVE = nullptr;  // CNSCIG, CNSFCT
    CighTable();
};
extern thread_local CighTable CIGH;
