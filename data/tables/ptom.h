// PTOM: lines of a payroll movement kept beside the payroll's own, with two sets of hours and
// values (P and R) and the employee's placement. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PtomTable : public rt::Table {
  public:
    std::int32_t CNSPTOM = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    double HORASP = 0;
    double VALORP = 0;
    double HORASR = 0;
    double VALORR = 0;
    rt::Date F_LIQ{};
    rt::CString<21> UBICACION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<21> OFICIO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> NIVEL;
    rt::CString<21> SECCION;
    rt::CString<21> SUC_CIA;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::CString<21> CLASE_EMP;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<5> TP_CONTR;  // contract type
    double TASA = 0;
    // Fields added later go here, after the ones above (and the same order in ptom.cpp).
    const rt::Key* PTOMLLAVE0 = nullptr;  // CNSPTOM
    PtomTable();
};
extern thread_local PtomTable PTOM;
