// CIGT: the global payments of payment orders: one row paying several orders together.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CigtTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<41> CNSCIGT;  // payment number
    rt::CString<2> CLASE;     // "P" payment order, otherwise a receipt
    rt::CString<17> N_CBTE;
    rt::CString<21> IDTERCERO;
    rt::Date FECHA{};
    rt::CString<3> TIPO_DOC;
    rt::CString<5> CAJA;
    rt::CString<5> TURNO;
    rt::CString<31> USUARIO;
    rt::CString<3> ORIGEN;
    double VALOR = 0;
    rt::CString<17> N_ORDEN;
    rt::CString<2> ESTADO;
    rt::CString<5> ANOCNT;
    rt::CString<3> MESCNT;
    rt::CString<2> IND_BENEF;
    rt::CString<101> NOM_BENEFICIARIO;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> DIA;
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    // Fields added later go here, after the ones above (and the same order in cigt.cpp).
    const rt::Key* CIGTLLAVE0 = nullptr;  // CNSCIGT
    CigtTable();
};
extern thread_local CigtTable CIGT;
