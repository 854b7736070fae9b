// IPF: the imputations (posting concepts) of each company, whose description becomes a line's
// detail.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class IpfTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> IMPUTACION;
    rt::CString<61> DESCRIPCION;
    rt::CString<3> TP_IMPT;       // imputation type
    rt::CString<3> DB_CR;         // side
    rt::CString<21> POLCONTABLE;  // accounting policy (CUTP)
    rt::CString<2> CLASE_CXP;     // "2": its payables' instalments count in the invoice
    rt::CString<3> IND_APLICA;    // application indicator of the account the code names
    // Fields added later go here, after the ones above (and the same order in ipf.cpp).
    const rt::Key* IPFLLAVE = nullptr;  // COMPANIA, IMPUTACION
    IpfTable();
};
extern thread_local IpfTable IPF;
