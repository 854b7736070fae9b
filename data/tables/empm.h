// EMPM: the teaching load of an employee, one row per subject of a numbered load
// (HSL.CNSEMD names the load). Subjects are concept codes, so a concept grouping can
// select them.
#pragma once

#include "runtime/table.h"

class EmpmTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<13> CNSEMPH;      // number of the load
    rt::CString<21> ASIGNATRURA;  // subject (a concept code)
    rt::CString<2> TIPO;          // kind of the row
    double VALOR = 0;             // amount per hour or per month, or the subject's hours
    rt::CString<2> IND_FACTOR;    // read as a number; 0: FACTOR counts as 1
    double FACTOR = 0;            // multiplier of the hours for the load factor
    // Where the subject's share of an hour-lecture salary is recorded.
    rt::CString<21> AREA, DPTO, CCOSTO, GRUPO, SUBGRUPO, UBICACION, NIVEL, SECCION, SUC_CIA,
        DIVISION, SUBDIVISION, PROYECTO, PRODUCTO, CLASE_EMP, REL_LABORAL, REL_SINDICAL;
    // Fields added later go here, after the ones above (and the same order in empm.cpp).
    double HORAS = 0;         // hours of the subject in an hourly contract
    double ACUM_PAG = 0;      // paid so far on the line
    rt::CString<61> HORARIO;  // schedule of the classes
    rt::CString<256> OBSERVACION;
    rt::String<255> LUGAR_ACT;           // where the activity takes place
    const rt::Key* EMPMLLAVE = nullptr;  // EMPLEADO, CNSEMPH, ASIGNATRURA
    EmpmTable();
};
extern thread_local EmpmTable EMPM;
