// ACUC: the accumulations a payroll closing wrote, one row per ACU row with the period it
// closed, so that reopening the period removes those rows and no others.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class AcucTable : public rt::Table {
  public:
    std::int32_t CNSACU = 0;  // the ACU row the closing wrote
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    // Fields added later go here, after the ones above (and the same order in acuc.cpp).
    const rt::Key* ACUCLLAVE0 = nullptr;  // CNSACU
    const rt::Key* ACUCLLAVE = nullptr;   // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO
    AcucTable();
};
extern thread_local AcucTable ACUC;
