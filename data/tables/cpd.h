// CPD: the concepts of deferred charges, with the accounting policy that gives their account.
#pragma once

#include "runtime/table.h"

class CpdTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> CPTODFR;
    rt::CString<61> DESCRIPCION;
    rt::CString<21> POLITICA;  // the accounting policy code
    // Fields added later go here, after the ones above (and the same order in cpd.cpp).
    const rt::Key* CPDLLAVE = nullptr;  // COMPANIA, CPTODFR
    CpdTable();
};
extern thread_local CpdTable CPD;
