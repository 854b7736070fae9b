// DCPT: documents with a value, a processing date and a due date.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class DcptTable : public rt::Table {
  public:
    rt::CString<21> CNSDCPT;  // document number
    rt::CString<21> EMPLEADO;
    rt::Date FCH_TRAMITE_DATE;  // processing date
    rt::Date FCH_VENCE_DATE;    // due date
    double VALOR = 0;           // value, to the cent
    // Fields added later go here, after the ones above (and the same order in dcpt.cpp).
    const rt::Key* DCPTLLAVE = nullptr;  // CNSDCPT
    DcptTable();
};
extern thread_local DcptTable DCPT;
