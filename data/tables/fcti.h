// FCTI: the items of an invoice: account, amount, third party and structure.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FctiTable : public rt::Table {
  public:
    rt::CString<41> CNSFCT;
    std::int16_t N_CUOTA = 0;  // item number
    rt::CString<31> IMPUTACION;
    double VALOR = 0;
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
    rt::CString<41> MCPCNS;
    double VR_TOTAL = 0;     // the instalment's value
    double ACUM_PAG = 0;     // paid so far by payment orders
    rt::CString<17> N_NOTA;  // "R": a withholding item a payment order created
    rt::CString<41> CNSCIG;  // the payment order that holds the item
    // The instalment's kind as a digit: the native export's payables write "2", "5" or "6"
    // (by the line's application indicator); "1": counts in the invoice's value (the
    // reversal of a payment order)
    rt::CString<3> CXP_CXC;
    rt::CString<41> CNSMBC;  // the bank movement that paid the item
    rt::CString<3> TP_IMPT;  // kind of imputation
    rt::CString<31> CNSPUC;  // the imputation's index in the ledger
    double BASE = 0;         // a withholding item's base, rate and concept
    double TASA = 0;
    rt::CString<5> CPTORETEN;
    rt::CString<21> NIVEL, DIVISION, SUBDIVISION;
    rt::CString<256> DETALLE;  // when not blank, the description of its voucher line
    rt::CString<21> REFERENCIA1, REFERENCIA2;
    rt::CString<13> N_PRESTAMO;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<41> LOTE_SUMINISTRO;
    // Written by the native export's payables: due date, days to it, the manual and
    // application flags, site, share of the line, and the period of causation.
    rt::Date F_P_C{};
    std::int32_t PLAZO = 0;
    rt::CString<2> IDMANUAL;
    rt::CString<2> TP_APLICACION;
    rt::CString<6> IDSEDE;
    double CANTIDAD = 0;
    rt::CString<5> ANO_CAUS;
    rt::CString<3> MES_CAUS;
    // Fields added later go here, after the ones above (and the same order in fcti.cpp).
    rt::CString<2> ESTADO;               // the instalment's status, as the ledger keeps it
    const rt::Key* FCTILLAVE = nullptr;  // CNSFCT, N_CUOTA
    FctiTable();
};
extern thread_local FctiTable FCTI;
