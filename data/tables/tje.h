// TJE: the types of payroll adjustment, maintained outside the system: whether the
// adjustments of a type are posted, and whether they touch the bank.
#pragma once

#include "runtime/table.h"

class TjeTable : public rt::Table {
  public:
    rt::CString<3> CODIGO;
    rt::CString<61> DESCRIPCION;
    rt::CString<2> CONTABILIZA;  // "S": its adjustments are posted
    rt::CString<2> BANCO;        // "N": they do not touch the bank
    // Fields added later go here, after the ones above (and the same order in tje.cpp).
    const rt::Key* TJELLAVE = nullptr;  // CODIGO
    TjeTable();
};
extern thread_local TjeTable TJE;
