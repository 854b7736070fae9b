// CBTN: one row per voucher number drawn, by company, type and numbering key.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CbtnTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> COMPROBANTE;
    rt::CString<13> ANO;           // numbering key: a year, or a year and month
    std::int32_t CONSECUTIVO = 0;  // the number
    rt::CString<31> USUARIO;
    rt::Date FECHA{};  // date of the draw, in the numbering year
    // Fields added later go here, after the ones above (and the same order in cbtn.cpp).
    const rt::Key* CBTNLLAVE = nullptr;  // COMPANIA, COMPROBANTE, ANO, CONSECUTIVO
    CbtnTable();
};
extern thread_local CbtnTable CBTN;
