// RLG: the surcharges the law sets on the ordinary hour (daytime and night overtime, night
// work, work on Sundays and holidays) and the hour night work starts at, each key with its
// value from a date on: the row of the latest date not after a day is the one in force.
#pragma once

#include "runtime/table.h"

class RlgTable : public rt::Table {
  public:
    rt::CString<11> CLAVE;  // "HED", "HEN", "RN", "RDF", "INI_NOCHE"
    rt::Date F_DESDE{};     // first day the value is in force
    double VALOR = 0;       // a percentage of the ordinary hour; the hour of the day for INI_NOCHE
    rt::CString<61> DESCRIPCION;
    rt::CString<101> FUENTE;            // the law that sets it
    const rt::Key* RLGLLAVE = nullptr;  // CLAVE, F_DESDE
    RlgTable();
};
extern thread_local RlgTable RLG;
