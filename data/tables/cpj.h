// CPJ: the cash concepts of a company (what a cash sale charges besides articles).
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class CpjTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<17> CONCEPTO;
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in cpj.cpp).
    const rt::Key* CPJLLAVE = nullptr;  // COMPANIA, CONCEPTO
    CpjTable();
};
extern thread_local CpjTable CPJ;
