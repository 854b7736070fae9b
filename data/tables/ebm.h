// EBM: the garnishment payments: what each claimant of a garnishment receives of the
// employee's deduction in a payroll period, and the beneficiary's account it is paid to.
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
    double VALOR = 0;              // the claimant's share of the deduction
    rt::CString<5> CONCEPTO;       // the deduction's concept
    rt::CString<13> EMBARGO;       // the garnishment (MLQ.N_PRESTAMO of the deduction)
    rt::CString<21> IDDEMANDANTE;  // the claimant's identification
    // Fields added later go here, after the ones above (and the same order in ebm.cpp).
    const rt::Key* EBMLLAVE0 = nullptr;  // CNSEBM
    const rt::Key* EBMLLAVE = nullptr;   // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO,
                                         // CONCEPTO, EMBARGO (not unique)
    EbmTable();
};
extern thread_local EbmTable EBM;
