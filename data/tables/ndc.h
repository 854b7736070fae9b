// NDC: the financial notes (debit and credit notes) of payables and receivables, and
// their posting.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NdcTable : public rt::Table {
  public:
    rt::CString<41> NDCCNS;  // note key, also the key of its voucher
    rt::CString<21> COMPANIA;
    rt::CString<2> CLASE;    // "P" payables, otherwise receivables
    rt::CString<17> N_NOTA;  // the note's number
    rt::CString<21> IDTERCERO;
    rt::Date FECHA{};             // accounting date
    rt::CString<21> COMPROBANTE;  // voucher type and number of its posting
    rt::CString<21> DOCUMENTO;
    rt::CString<21> REFERENCIA2;
    rt::CString<2> EST_CONTAB;  // "C" posted
    rt::CString<5> ANOCNT;      // period of its posting
    rt::CString<3> MESCNT;
    double VR_APLICADO = 0;  // the part of the note applied to payment orders
    // Fields added later go here, after the ones above (and the same order in ndc.cpp).
    const rt::Key* NDCLLAVE = nullptr;  // NDCCNS
    NdcTable();
};
extern thread_local NdcTable NDC;
