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
    // How the invoices made from module entries are numbered: "1" by the generic
    // consecutive of the prefix (blank: the class followed by "FCT").
    rt::CString<11> NUMERACION;
    rt::CString<41> PREFIJO;
    const rt::Key* CFTPLLAVE = nullptr;  // CLASE, TIPO
    CftpTable();
};
extern thread_local CftpTable CFTP;
