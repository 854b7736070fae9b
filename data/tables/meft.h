// MEFT: the withholding worksheet, the rows the withholding policies leave for each
// employee and period ("MLQ" from the payroll movement, "PROM" from the averages).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MeftTable : public rt::Table {
  public:
    std::int32_t CNSMEFT = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<11> TIPO;  // origin of the row: "MLQ", "PROM" ...
    rt::CString<5> CONCEPTO;
    double VALOR = 0;
    // The employee's organisational structure on the row.
    rt::CString<21> CCOSTO, AREA, DPTO, OFICIO, GRUPO, SUBGRUPO, UBICACION, SUC_CIA, SECCION, NIVEL,
        PRODUCTO, PROYECTO, DIVISION, SUBDIVISION, CLASE_EMP, REL_LABORAL, REL_SINDICAL;
    rt::CString<5> TURNO, HORARIO;
    // Fields added later go here, after the ones above (and the same order in meft.cpp).
    const rt::Key* MEFTLLAVE0 = nullptr;  // CNSMEFT
    MeftTable();
};
extern thread_local MeftTable MEFT;
