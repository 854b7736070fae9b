// CPT: the payroll concepts, with the policy codes that compute them.
#pragma once

#include "runtime/table.h"

class CptTable : public rt::Table {
  public:
    rt::String<4> CONCEPTO;
    rt::CString<36> DESCRIPCION;
    rt::String<20> DES_CORTA;    // short description, also the concept's equivalent code
    rt::String<1> TIPO;          // concept kind ("1" earning, "2" deduction, ...)
    rt::CString<6> POL_PERIOD;   // computation policy of the payroll run
    rt::CString<6> POL_RESTRIC;  // restriction policy
    rt::CString<6> POL_DEF;      // final-settlement policy
    rt::CString<6> POL_CONSOL;   // consolidation policy
    rt::CString<9> REDONDEO;     // rounding code
    double FACTOR = 0;           // surcharge factor of hour-valued concepts
    rt::CString<2> MOD_PREST;    // "S": a loan concept
    rt::CString<2> MOD_AHORRO;   // "S": a saving concept
    rt::CString<2> DSCT_PEND;    // "S": an unpaid deduction stays pending
    rt::CString<21> AGRUP_TRAB;  // worker grouping (OGR) the concept is conditioned on
    rt::CString<21> DATO;        // the value the employee's grouping row must carry
    rt::CString<11> TABLA;       // class of the rate table (TIM) the concept looks up
    double VALOR = 0;   // the concept's value or quantity (a day-count allowance: days x 100)
    double TIEMPO = 0;  // the concept's time: days valued at the hourly salary
    rt::CString<2> IND_FECHA;           // "1": the settlement records a line per reported novelty
    const rt::Key* CPTLLAVE = nullptr;  // CONCEPTO
    CptTable();
};
extern thread_local CptTable CPT;
