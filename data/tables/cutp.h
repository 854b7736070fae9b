// CUTP: the accounting policies of each company by type of entry, with the payment term
// and the policy text their payables take.
#pragma once

#include "runtime/table.h"

class CutpTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> POLCONTABLE;  // accounting policy
    rt::CString<21> TPASIENTO;    // type of entry: "CXP" ..., or the table of an item
                                  // ("FCTI", "DFRI") whose account the policy gives
    rt::CString<17> TRANSACCION;  // payment term (TRF)
    rt::CString<21> POLITICA;     // policy text of the payables
    rt::CString<31> CUENTA;       // the account the policy gives entries of this type
    // Fields added later go here, after the ones above (and the same order in cutp.cpp).
    const rt::Key* CUTPLLAVE = nullptr;  // COMPANIA, POLCONTABLE, TPASIENTO
    CutpTable();
};
extern thread_local CutpTable CUTP;
