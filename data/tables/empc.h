// EMPC: the fixed concepts of an employee, one row per concept of a numbered set; a salary
// of fixed concepts is the sum of the set's values (HSL.CNSEMPB names the set).
#pragma once

#include "runtime/table.h"

class EmpcTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<13> CNSEMPB;  // number of the set
    rt::CString<5> CONCEPTO;
    double VALOR = 0;  // value of the concept
    std::int16_t PRIORIDAD = 0;
    rt::CString<2> CALCULADO;   // computed mark
    std::int16_t COND_PER = 0;  // period condition
    double VALORLIQ = 0;        // value computed by the run
    // Fields added later go here, after the ones above (and the same order in empc.cpp).
    const rt::Key* EMPCLLAVE = nullptr;  // EMPLEADO, CNSEMPB, CONCEPTO
    EmpcTable();
};
extern thread_local EmpcTable EMPC;
