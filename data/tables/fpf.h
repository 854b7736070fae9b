// FPF: the payment forms, with the bank a settlement paid by the form is drawn on.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FpfTable : public rt::Table {
  public:
    rt::CString<17> FORMAPAGO;  // payment form code
    rt::CString<41> DESCRIPCION;
    rt::CString<5> BANCO_G;      // bank the payment is drawn on
    rt::CString<21> SUCURSAL_G;  // its branch
    rt::CString<21> CTA_BCO_G;   // its account
    // Fields added later go here, after the ones above (and the same order in fpf.cpp).
    rt::CString<2> REQ_BANCO;           // "S": paid from the employee's own bank account
    const rt::Key* FPFLLAVE = nullptr;  // FORMAPAGO
    FpfTable();
};
extern thread_local FpfTable FPF;
