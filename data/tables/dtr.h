// DTR: the dimensions of the organisational structure (cost centre, area, branch...).
#pragma once

#include "runtime/table.h"

class DtrTable : public rt::Table {
  public:
    rt::CString<21> INDICE;  // dimension name, e.g. "Ccosto"
    rt::CString<41> DESCRIPCION;
    std::int16_t IND_CIA = 0;  // not 0: the dimension's codes are also kept per company (DTX)
    rt::CString<2> INDSBCTA;   // sub-account flag
    rt::CString<21> DFPROMPT;  // prompt shown before a code of the dimension
    const rt::Key* DTRLLAVE = nullptr;  // INDICE
    DtrTable();
};
extern thread_local DtrTable DTR;
