// BCO: the banks employees are paid through (EMP.BANCO).
#pragma once

#include "runtime/table.h"

class BcoTable : public rt::Table {
  public:
    rt::CString<5> BANCO;
    rt::CString<61> DESCRIPCION;
    const rt::Key* BCOLLAVE = nullptr;  // BANCO
    BcoTable();
};
extern thread_local BcoTable BCO;
