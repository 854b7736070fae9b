// HIP: the loans of the second loan book (mortgages and the like), with the same amounts as
// MSP for the loan balance. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class HipTable : public rt::Table {
  public:
    std::int32_t CNSHIP = 0;
    rt::CString<13> N_PRESTAMO;  // loan number
    rt::CString<21> EMPLEADO;
    double VALOR = 0;     // amount lent
    double MONTO_T = 0;   // total to pay back
    double ACUM_PAG = 0;  // paid back so far
    double ACUM_SEG = 0;  // insurance charged so far
    double ACUM_IM = 0;   // default interest charged so far
    double ACUM_IC = 0;   // interest charged so far
    // Fields added later go here, after the ones above (and the same order in hip.cpp).
    rt::Date F_APROBADO{};               // date of approval
    rt::Date F_PRESTAMO{};               // date the loan was granted
    rt::CString<101> OBSERVACION;        // a remark on the loan
    const rt::Key* HIPLLAVE0 = nullptr;  // CNSHIP
    const rt::Key* HIPLLAVE = nullptr;   // N_PRESTAMO
    HipTable();
};
extern thread_local HipTable HIP;
