// TRD: the kinds of deferred item of a company, with the description their postings carry.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class TrdTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<21> TIPO;
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in trd.cpp).
    const rt::Key* TRDLLAVE = nullptr;  // COMPANIA, TIPO
    TrdTable();
};
extern thread_local TrdTable TRD;
