// TNM: the payroll types (hours and days of a period of each type).
#pragma once

#include "runtime/table.h"

class TnmTable : public rt::Table {
  public:
    std::int32_t CNSTNM = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<31> DESCRIPCION;
    double HORS_POR_MES = 0;  // hours per month
    double HRS_DIA = 0;       // hours per day
    double DIAS_P = 0;        // days per period
    double DSCTO_MIN = 0;
    std::int32_t CNS_FACES = 0;
    rt::CString<21> COMPANIA;
    rt::CString<21> CDGCIA;
    rt::CString<31> USUARIO;
    // Fields added later go here, after the ones above (and the same order in tnm.cpp).
    const rt::Key* TNMLLAVE0 = nullptr;  // CNSTNM
    const rt::Key* TNMLLAVE = nullptr;   // TIPO_NOM
    TnmTable();
};
extern thread_local TnmTable TNM;
