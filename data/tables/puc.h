// PUC: the chart of accounts the payroll posting names its lines by.
#pragma once

#include "runtime/table.h"

class PucTable : public rt::Table {
  public:
    rt::CString<31> CUENTA;
    rt::CString<61> NOMCUENTA;
    rt::CString<31> CNSPUC_GP;     // the account's code in the general ledger
    rt::CString<2> INDRELACIONES;  // "1": an account with relations in the ledger
    // Fields added later go here, after the ones above (and the same order in puc.cpp).
    const rt::Key* PUCLLAVE = nullptr;  // CUENTA
    PucTable();
};
extern thread_local PucTable PUC;
