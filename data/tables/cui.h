// CUI: the structure dimensions an account of a company carries (maintained outside the
// payroll; read only here).
#pragma once

#include "runtime/table.h"

class CuiTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> CUENTA;
    rt::CString<21> INDICE;
    const rt::Key* CUILLAVE = nullptr;  // COMPANIA, CUENTA, INDICE
    CuiTable();
};
extern thread_local CuiTable CUI;
