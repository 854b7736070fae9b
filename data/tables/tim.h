// TIM: bracket tables (income tax and every other value looked up by range), one row per
// bracket of a table class, with its inclusive limits and up to four values and their
// names. Maintained outside the system; the payroll reads it.
#pragma once

#include "runtime/table.h"

class TimTable : public rt::Table {
  public:
    rt::String<2> CLASE_TIMP;  // table class
    double LIMITE_INF = 0;     // lower limit of the bracket (inclusive)
    double LIMITE_SUP = 0;     // upper limit of the bracket (inclusive)
    double VAR_IMP_01 = 0;     // values of the bracket, read by the callers
    double VAR_IMP_02 = 0;
    double VAR_IMP_03 = 0;
    double VAR_IMP_04 = 0;
    rt::String<20> CAMPO_IMP_01;  // names of those values
    rt::String<20> CAMPO_IMP_02;
    rt::String<20> CAMPO_IMP_03;
    rt::String<20> CAMPO_IMP_04;
    // Fields added later go here, after the ones above (and the same order in tim.cpp).
    // The lookups read a class through SQL; the key serves the maintenance of the rows.
    // Not unique: nothing stops a class from holding the same bracket twice.
    const rt::Key* TIMLLAVE = nullptr;  // CLASE_TIMP, LIMITE_INF, LIMITE_SUP
    TimTable();
};
extern thread_local TimTable TIM;
