// EXL: the work experience of a person: the position, the company, the time and why it ended.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class ExlTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;
    rt::CString<13> CARGO;    // position (OFX)
    rt::CString<21> EMPRESA;  // company (EPRX)
    std::int32_t MESES = 0;   // months worked
    rt::Date FCHINI;
    rt::Date FCHFNL;
    rt::CString<61> JEFEINMEDIATO;  // immediate superior
    double SUELDOFINAL = 0;         // last salary
    rt::CString<3> COD_MOTIVO;      // reason for leaving (MTR)
    rt::CString<21> CNSEXL;         // number of the row
    // Fields added later go here, after the ones above (and the same order in exl.cpp).
    const rt::Key* EXLLLAVE = nullptr;  // DOCTO_IDENT, CNSEXL
    ExlTable();
};
extern thread_local ExlTable EXL;
