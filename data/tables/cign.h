// CIGN: the debit and credit notes a payment order applies, per invoice.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CignTable : public rt::Table {
  public:
    rt::CString<41> CNSCIG;
    rt::CString<41> CNSFCT;
    std::int16_t N_CUOTA = 0;
    rt::CString<31> IMPUTACION;
    double VALOR = 0;
    double VR_CIG = 0;
    double VR_CIGD = 0;
    double VR_NDC = 0;
    double FACTOR = 0;
    rt::CString<3> DB_CR;
    rt::CString<2> ESTADO;
    rt::CString<41> NDCCNS;
    std::int16_t N_NDCH = 0;  // the note's line
    rt::CString<41> CNSCIGT;
    rt::CString<17> N_NOTA;
    rt::CString<2> CLASENOTA;  // "C" credit note
    // Fields added later go here, after the ones above (and the same order in cign.cpp).
    const rt::Key* CIGNLLAVE = nullptr;  // CNSCIG, CNSFCT
    CignTable();
};
extern thread_local CignTable CIGN;
