// CPTE: the concepts of the standard configuration, as `init` (and the demo made on it) wrote
// them: the administrator's to change, while a concept an office adds is its payroll clerk's.
#pragma once

#include "runtime/table.h"

class CpteTable : public rt::Table {
  public:
    rt::String<4> CONCEPTO;
    const rt::Key* CPTELLAVE = nullptr;  // CONCEPTO
    CpteTable();
};
extern thread_local CpteTable CPTE;
