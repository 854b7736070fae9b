// MNDC: exchange rates, one row per origin currency, date and destination currency.
#pragma once

#include "runtime/table.h"

class MndcTable : public rt::Table {
  public:
    rt::Date FECHA;          // day the rate applies to
    rt::CString<4> ORIGEN;   // currency converted from
    double TASA = 0;         // units of the destination currency per unit of the origin
    rt::CString<4> DESTINO;  // currency converted to
    // Fields added later go here, after the ones above (and the same order in mndc.cpp).
    const rt::Key* MNDCLLAVE = nullptr;  // ORIGEN, FECHA, DESTINO
    MndcTable();
};
extern thread_local MndcTable MNDC;
