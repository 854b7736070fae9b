// CAT: the self-assessment calendar, one row per self-assessment period and planilla type.
// A row is open while its state is blank and closed when it holds "1"; nothing reopens it.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class CatTable : public rt::Table {
  public:
    std::int32_t CNSCAT = 0;  // calendar id, given by the database on insert
    rt::CString<5> ANO;       // year, four digits
    rt::CString<3> MES;       // month, two digits
    rt::CString<16> DESCRIPCION;
    rt::Date F_INI;                // first day of the period
    rt::Date F_FIN;                // last day of the period
    rt::Date F_LGAP;               // payment deadline of large contributors
    rt::Date F_LPAP;               // payment deadline of small contributors
    rt::CString<2> ESTADO;         // blank open, "1" closed
    rt::CString<4> TIPO_PLANILLA;  // planilla (return form) type
    // Fields added later go here, after the ones above (and the same order in cat.cpp).
    const rt::Key* CATLLAVE0 = nullptr;  // CNSCAT
    const rt::Key* CATLLAVE = nullptr;   // ANO, MES, TIPO_PLANILLA
    CatTable();
};
extern thread_local CatTable CAT;
