// HVA: the employees' vacation history, one row per vacation taken, by year and sequence.
#pragma once

#include "runtime/table.h"

class HvaTable : public rt::Table {
  public:
    std::int32_t CNSHVA = 0;
    rt::CString<21> EMPLEADO;
    std::int32_t ANO = 0;      // year of the vacation period
    std::int16_t CNS = 0;      // sequence inside the year
    rt::Date F_SAL_R{};        // first vacation day
    rt::Date F_REG_R{};        // return date, the first working day after it
    rt::CString<21> TIPO_VAC;  // "Dias" and "Dias AD": days taken
    // Fields added later go here, after the ones above (and the same order in hva.cpp).
    const rt::Key* HVALLAVE0 = nullptr;  // CNSHVA
    const rt::Key* HVALLAVE = nullptr;   // EMPLEADO, ANO, CNS
    HvaTable();
};
extern thread_local HvaTable HVA;
