// MTR: the reasons of a retirement (LQE.MOT_RETIRO).
#pragma once

#include "runtime/table.h"

class MtrTable : public rt::Table {
  public:
    rt::CString<3> MOT_RETIRO;
    rt::CString<61> DESCRIPCION;
    const rt::Key* MTRLLAVE = nullptr;  // MOT_RETIRO
    MtrTable();
};
extern thread_local MtrTable MTR;
