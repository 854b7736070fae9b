// PPR: the parafiscal percentages, one row per kind of contribution (SENA, ICBF, the
// family-compensation fund, ESAP, the education ministry) and type of row.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PprTable : public rt::Table {
  public:
    std::int32_t CNSPPR = 0;
    rt::CString<2> TIPO;        // "P": the parafiscal contributions
    std::int16_t TIPO_CCF = 0;  // 1 SENA, 2 ICBF, 3 the fund, 4 ESAP, 5 education ministry
    double PORCENTAJE = 0;      // the percentage, in per cent
    rt::CString<5> AGRUPA_SU;   // grouping of the fund's base
    // Fields added later go here, after the ones above (and the same order in ppr.cpp).
    const rt::Key* PPRLLAVE0 = nullptr;  // CNSPPR
    PprTable();
};
extern thread_local PprTable PPR;
