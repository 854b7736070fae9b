// SCI: the company's branches (EMP.SUC_CIA).
#pragma once

#include "runtime/table.h"

class SciTable : public rt::Table {
  public:
    rt::CString<21> SUC_CIA;
    rt::CString<61> DESCRIPCION;
    const rt::Key* SCILLAVE = nullptr;  // SUC_CIA
    SciTable();
};
extern thread_local SciTable SCI;
