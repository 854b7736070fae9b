// EBM: the garnishment payments: one payment of a garnishment to its beneficiary.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EbmTable : public rt::Table {
  public:
    std::int32_t CNSEBM = 0;
    std::int32_t CNSEBE = 0;  // the garnishment
    rt::CString<21> EMPLEADO;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> IDBENEFICIARIO;  // beneficiary's identification
    rt::CString<5> BANCO;            // beneficiary's account
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    double VALOR = 0;
    // Fields added later go here, after the ones above (and the same order in ebm.cpp).
    const rt::Key* EBMLLAVE0 = nullptr;  // CNSEBM
    EbmTable();
};
extern thread_local EbmTable EBM;
