// CIG: the payment orders (and receipts) of the company, their third party, value, posting
// and the global payment that paid them.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CigTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<41> CNSCIG;  // order number
    rt::CString<2> CLASE;    // "P" payment order, otherwise a receipt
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
    rt::CString<41> CNSCIGT;  // global payment that paid the order
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    rt::CString<2> IND_MANUAL;
    double VALOR_PAGADO = 0;  // amount paid on the order
    rt::CString<2> IND_ESTADO;
    rt::CString<2> EST_CONTAB;
    rt::CString<2> IND_IMPRESO;
    // Fields added later go here, after the ones above (and the same order in cig.cpp).
    const rt::Key* CIGLLAVE0 = nullptr;  // CNSCIG
    CigTable();
};
extern thread_local CigTable CIG;
