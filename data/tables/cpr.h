// CPR: the payroll period calendar (type, class, year, month, period and its dates).
#pragma once

#include "runtime/table.h"

class CprTable : public rt::Table {
public:
    std::int32_t CNSCPR = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PERIODO;
    rt::Date F_INI = 0;
    rt::Date F_FIN = 0;
    rt::String<2> MES_CONTABLE;
    const rt::Key* CPRLLAVE0 = nullptr;  // CNSCPR
    const rt::Key* CPRLLAVE = nullptr;   // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO
    CprTable();
};
extern thread_local CprTable CPR;
