// CCU: the concept-to-account rules of the accounting posting, one row per concept, voucher
// and account line to post: the account, its side, the third party and the cost centre it
// takes, and the kind of posting the rule belongs to.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CcuTable : public rt::Table {
  public:
    std::int32_t CNSCCU = 0;  // surrogate id
    rt::CString<5> CONCEPTO;
    rt::CString<31> CUENTA;
    rt::CString<2> TIPO;         // side: "D" debit, anything else credit
    rt::CString<2> IND_TERCERO;  // kind of third party ("N", "E" or a rule of NIT)
    rt::CString<16> NIT;         // third party text: a NIT, or a keyword between "%" signs
    rt::CString<31> COD_FISCAL;
    rt::CString<21> COMPROBANTE;  // voucher
    rt::CString<2> TP_FTE;        // source of the posting
    rt::CString<31> CUENTA_DIF;   // deferred account
    rt::CString<2> IDF_PRV;       // kind of posting ("L", "A", "S", "P", "J", "C", "T", "N")
    rt::CString<16> IND_CCO;      // where the line's cost centre comes from
    rt::CString<21> CCOSTO;
    std::int16_t CCO_EQ = 0;
    rt::CString<21> TIPOCTAAMA;
    rt::CString<21> TIPOTERCERO;
    rt::CString<21> ESTRUCTURA;
    rt::CString<2> IND_APLICA;
    rt::CString<21> CDGCIA;
    rt::CString<31> USUARIO;
    // Fields added later go here, after the ones above (and the same order in ccu.cpp).
    const rt::Key* CCULLAVE0 = nullptr;  // CNSCCU
    const rt::Key* CCULLAVE = nullptr;   // CONCEPTO, CUENTA (not unique)
    CcuTable();
};
extern thread_local CcuTable CCU;
