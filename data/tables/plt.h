// PLT: the export policies; a generic table is defined as one (its code is the policy's).
#pragma once

#include "runtime/table.h"

class PltTable : public rt::Table {
  public:
    rt::CString<9> POLITICA;  // policy code; of a generic table, the table code
    // Fields added later go here, after the one above (and the same order in plt.cpp).
    const rt::Key* PLTLLAVE = nullptr;  // POLITICA
    PltTable();
};
extern thread_local PltTable PLT;
