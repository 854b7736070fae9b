// ECNC: the employees' contracts, one row per employee, contract type and expiry.
#pragma once

#include "runtime/table.h"

class EcncTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<5> TP_CONTR;  // contract type (CTB)
    rt::Date F_VCMT_CONTR;    // expiry; year 9999 for an open-ended contract
    rt::Date F_INICIO_CONTR;  // start
    rt::CString<21> NROCONTRATO;
    std::int32_t DIAS_PRUEBA = 0;  // trial days
    rt::CString<21> CCOSTO;
    double DURACIONDIAS = 0;
    rt::CString<2> TPCALENDAR;
    double NRORENOVACIONES = 0;
    rt::CString<256> OBSERVACION;
    double VLRPPTO = 0;  // budgeted value
    double SALMES = 0;   // monthly salary
    rt::CString<2> PAGAHORAS;
    double NROHORAS = 0;                 // hours of an hourly contract
    double HORASXLIQ = 0;                // hours still to settle
    const rt::Key* ECNCLLAVE = nullptr;  // EMPLEADO, TP_CONTR, F_VCMT_CONTR
    EcncTable();
};
extern thread_local EcncTable ECNC;
