// CBT: the accounting voucher types of each company and the last number drawn of each.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CbtTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> COMPROBANTE;
    rt::CString<61> DESCRIPCION;
    std::int16_t OBLIGATORIO = 0;  // 1: numbers come from CBTN per numbering key
    rt::CString<2> USAPREFIJO;     // read as a number: not 0 puts PREFIJO before the number
    rt::CString<13> PREFIJO;
    std::int32_t NUMERO = 0;      // last number drawn
    rt::CString<2> PERIODOCTBLE;  // not blank: numbered per month (key year and month)
    // Fields added later go here, after the ones above (and the same order in cbt.cpp).
    const rt::Key* CBTLLAVE = nullptr;  // COMPANIA, COMPROBANTE
    CbtTable();
};
extern thread_local CbtTable CBT;
