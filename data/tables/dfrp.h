// DFRP: the instalments of a deferred charge, each posted as one voucher of its items (DFRI).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DfrpTable : public rt::Table {
  public:
    rt::CString<41> CNSDFR;   // the charge
    rt::CString<41> CNSDFRP;  // the instalment
    std::int16_t N_CUOTA = 0;
    rt::CString<21> COMPANIA;
    rt::CString<21> IDTERCERO;
    rt::CString<31> N_DOCUMENTO;  // the document reference of its voucher
    rt::Date F_CONTAB{};
    double VR_CUOTA = 0;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<21> COMPROBANTE;  // of an earlier posting
    rt::CString<21> DOCUMENTO;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<2> EST_CONTAB;  // "C" posted
    rt::CString<41> MCPCNS;
    double ACUM_DIFER = 0;  // the amount its posting added to the charge
    // Fields added later go here, after the ones above (and the same order in dfrp.cpp).
    const rt::Key* DFRPLLAVE = nullptr;   // CNSDFRP
    const rt::Key* DFRPLLAVE1 = nullptr;  // CNSDFR, N_CUOTA
    DfrpTable();
};
extern thread_local DfrpTable DFRP;
