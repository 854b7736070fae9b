// OFI: job titles.
#pragma once

#include "runtime/table.h"

class OfiTable : public rt::Table {
  public:
    rt::CString<21> OFICIO;       // job title code
    rt::CString<61> DESCRIPCION;  // description
    rt::CString<21> INDICEOSA;    // what the trade's salaries are indexed by ("Rel_SINDICAL")
    // Fields added later go here, after the ones above (and the same order in ofi.cpp).
    double PORC1 = 0;                   // cost share of the job, %
    double PORC2 = 0;                   // expense share of the job, %
    const rt::Key* OFILLAVE = nullptr;  // OFICIO
    OfiTable();
};
extern thread_local OfiTable OFI;
