// VBC: the posting parameters of bank movements; the first row holds the voucher type their
// vouchers are numbered under.
#pragma once

#include "runtime/table.h"

class VbcTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<17> COMPROBANTE;  // voucher type of bank movements
    // Fields added later go here, after the ones above (and the same order in vbc.cpp).
    const rt::Key* VBCLLAVE = nullptr;  // COMPANIA
    VbcTable();
};
extern thread_local VbcTable VBC;
