// CFTP: the commitment types of each class of document, with the voucher type their
// invoices are posted to.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CftpTable : public rt::Table {
  public:
    rt::CString<2> CLASE;
    rt::CString<21> TIPO;
    rt::CString<61> DESCRIPCION;
    rt::CString<21> COMPROBANTE;  // the voucher type of its invoices
    // Fields added later go here, after the ones above (and the same order in cftp.cpp).
    const rt::Key* CFTPLLAVE = nullptr;  // CLASE, TIPO
    CftpTable();
};
extern thread_local CftpTable CFTP;
