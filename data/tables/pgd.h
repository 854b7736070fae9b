// PGD: the payment and deduction rows of each service that the current account's lines
// name by their row number; the sign says whether a line adds to the totals or subtracts.
#pragma once

#include "runtime/table.h"

class PgdTable : public rt::Table {
  public:
    rt::CString<3> SERVICIO;
    rt::CString<6> RENGLON;  // row number
    rt::CString<26> DESCRIPCION;
    rt::CString<2> SIGNO;         // "+" a payment; anything else a deduction
    rt::CString<4> COD_NOVEDAD;   // social-security novelty code of the row
    rt::CString<31> CTA_CONT;     // account a line of the row takes when its own is blank
    rt::CString<11> NATURA_CONT;  // side a line of the row takes when its own is blank
    // Fields added later go here, after the ones above (and the same order in pgd.cpp).
    const rt::Key* PGDLLAVE = nullptr;  // SERVICIO, RENGLON
    PgdTable();
};
extern thread_local PgdTable PGD;
