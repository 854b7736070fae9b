// AJE: payroll adjustments of a concept for an employee, made in one period (ANO_ACT,
// MES_ACT) for the period they adjust (ANO, MES).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class AjeTable : public rt::Table {
  public:
    std::int32_t CNSAJE = 0;
    rt::CString<5> CONCEPTO;
    rt::CString<21> EMPLEADO;
    rt::CString<5> ANO;  // the period adjusted
    rt::CString<3> MES;
    rt::CString<5> ANO_ACT;  // the period the adjustment was made in
    rt::CString<3> MES_ACT;
    double VALOR = 0;
    double HORAS = 0;
    rt::CString<21> DIVISION;
    rt::CString<3> PERIODO_ACT;  // its payroll period
    // Fields added later go here, after the ones above (and the same order in aje.cpp).
    rt::CString<3> PERIODO;              // the payroll period adjusted
    rt::CString<21> CCOSTO;              // the cost centre of the adjustment
    rt::CString<5> CPTO_PD;              // a second concept posted with the same value
    rt::CString<3> TIPO_AJUSTE;          // the adjustment type (TJE)
    rt::CString<31> CUENTA;              // the adjustment's own account, over the rules'
    const rt::Key* AJELLAVE0 = nullptr;  // CNSAJE
    const rt::Key* AJELLAVE = nullptr;   // EMPLEADO, CONCEPTO, ANO, MES
    AjeTable();
};
extern thread_local AjeTable AJE;
