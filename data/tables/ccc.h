// CCC: the accounts of a concept by cost centre or by accounting group: nine debit and nine
// credit columns, chosen by the kind of posting, the side, the integral salary and the
// account type of the line.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CccTable : public rt::Table {
  public:
    rt::CString<5> CONCEPTO;
    rt::CString<21> CCOSTO;  // blank in group rows
    rt::CString<3> GRUPO;    // accounting group; blank in cost-centre rows
    rt::CString<31> Cuenta_db1;
    rt::CString<31> Cuenta_db2;
    rt::CString<31> Cuenta_db_si;
    rt::CString<31> Cuenta_dbsif;
    rt::CString<31> Cuenta_db5;
    rt::CString<31> Cuenta_db6;
    rt::CString<31> Cta_DbAtEmp;
    rt::CString<31> Cuenta_db8;
    rt::CString<31> Cuenta_db9;
    rt::CString<31> Cuenta_cr1;
    rt::CString<31> Cuenta_cr2;
    rt::CString<31> Cuenta_cr_si;
    rt::CString<31> Cuenta_crsif;
    rt::CString<31> Cuenta_cr5;
    rt::CString<31> Cuenta_cr6;
    rt::CString<31> Cta_CrAtEmp;
    rt::CString<31> Cuenta_cr8;
    rt::CString<31> Cuenta_cr9;
    // Fields added later go here, after the ones above (and the same order in ccc.cpp).
    const rt::Key* CCCLLAVE = nullptr;  // CONCEPTO, CCOSTO, GRUPO
    CccTable();
};
extern thread_local CccTable CCC;
