// EMR: the earlier employments of an employee (re-entries), one row per employment that
// ended before the one in force.
#pragma once

#include "runtime/table.h"

class EmrTable : public rt::Table {
  public:
    std::int32_t CNSEMR = 0;
    rt::CString<21> EMPLEADO;
    rt::String<20> DOCTO_IDENT;
    rt::Date F_ANTIGUEDAD;  // first day of that employment
    rt::Date F_RETIRO;      // its retirement date
    // Fields added later go here, after the ones above (and the same order in emr.cpp).
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> TP_CONTR;
    rt::CString<21> DPTO;
    rt::CString<21> OFICIO;
    rt::CString<21> CCOSTO;
    rt::CString<61> NOMBRE;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    double SALARIO = 0;
    rt::CString<3> MOT_RETIRO;           // retirement reason (MTR)
    const rt::Key* EMRLLAVE0 = nullptr;  // CNSEMR
    EmrTable();
};
extern thread_local EmrTable EMR;
