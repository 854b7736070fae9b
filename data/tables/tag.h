// TAG: seniority tables, one row per bracket of a table class, with its inclusive limits of
// seniority (years or days, as the caller measures) and one value. Maintained outside the
// system; the payroll reads it.
#pragma once

#include "runtime/table.h"

class TagTable : public rt::Table {
  public:
    rt::String<2> CLASE_ANTG;  // table class
    double LIMITE_INF = 0;     // lower limit of the bracket (inclusive)
    double LIMITE_SUP = 0;     // upper limit of the bracket (inclusive)
    double VAR_ANTG_01 = 0;    // value of the bracket: a percentage or days, as the caller uses it
    rt::String<1> TP_PRIM;     // bonus type of the bracket, read by the callers
    // Fields added later go here, after the ones above (and the same order in tag.cpp).
    // The lookups read a class through SQL; the key serves the maintenance of the rows
    // (a class may hold two brackets with the same lower limit, so it is not unique).
    const rt::Key* TAGLLAVE = nullptr;  // CLASE_ANTG, LIMITE_INF
    TagTable();
};
extern thread_local TagTable TAG;
