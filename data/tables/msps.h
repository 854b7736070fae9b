// MSPS: the employees' loan applications, from their receipt to their approval or refusal. Kept
// outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MspsTable : public rt::Table {
  public:
    rt::CString<13> CNSMSPS;   // the application's number
    rt::CString<21> EMPLEADO;  // the applicant
    rt::CString<5> CLASE_PRE;  // loan class (CMP)
    // 2 received, 3 approved, 4 notified, 5 legalised, 9 refused; any other: printed.
    std::uint8_t ESTADO = 0;
    std::int16_t NUMCUOTAS = 0;   // number of instalments
    rt::Date FCH_ACTA_DATE{};     // date of the approval minutes
    rt::CString<21> NUMACTA;      // number of the minutes
    double TASA = 0;              // interest rate, two decimals
    double VLRAPROBADO = 0;       // amount approved
    rt::CString<5> CPTDEDUCCION;  // concept that deducts the instalments
    rt::CString<13> CNSPMO;       // modality (PMO)
    rt::CString<21> CNSPMR;       // budget item (PMR)
    double VLRUTILIZADO = 0;      // amount used
    double CUOTA = 0;             // instalment
    // Fields added later go here, after the ones above (and the same order in msps.cpp).
    const rt::Key* MSPSLLAVE = nullptr;   // CNSMSPS
    const rt::Key* MSPSLLAVE1 = nullptr;  // EMPLEADO, CNSMSPS
    MspsTable();
};
extern thread_local MspsTable MSPS;
