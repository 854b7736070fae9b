// CES: the employee's severance records, one per consolidation or payment of severance and
// its interest.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CesTable : public rt::Table {
  public:
    std::int32_t CNS = 0;
    rt::CString<21> EMPLEADO;
    rt::Date F_LIQ;            // date of the consolidation or payment
    rt::CString<2> ESTADO;     // "2": consolidated; "3": paid
    double SAL_PRO_CES = 0;    // monthly salary of the consolidation
    double TIEMPO = 0;         // service days consolidated
    double DIAS_AUSE = 0;      // absence days discounted
    double CES_CON = 0;        // severance consolidated
    double CES_PAG = 0;        // severance paid
    double INT_CON = 0;        // interest consolidated
    double INT_PAG = 0;        // interest paid
    rt::CString<21> FONDO;     // severance fund the consolidation went to
    rt::CString<21> FNCFONDO;  // the fund's financing code
    // Fields added later go here, after the ones above (and the same order in ces.cpp).
    double CES_CON_CAU = 0;              // severance accrued of the consolidation
    double CES_PAR_PAG = 0;              // severance paid in part before
    double SAL_BAS_MES = 0;              // monthly base salary
    rt::Date F_SOLICITUD{};              // date of the request
    rt::CString<101> CAUSA;              // reason of a partial payment
    rt::CString<101> RESOLUCION;         // resolution that approved it
    rt::Date FCHULTINT{};                // date interest was last paid
    double CESPAGACT = 0;                // severance paid now
    const rt::Key* CESLLAVE0 = nullptr;  // CNS
    const rt::Key* CESLLAVE = nullptr;   // EMPLEADO, F_LIQ (not unique)
    CesTable();
};

extern thread_local CesTable CES;
