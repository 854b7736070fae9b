// MSPG: the guarantees of the loans: a co-debtor or a mortgaged property. Kept outside the system.
#pragma once

#include "runtime/table.h"

class MspgTable : public rt::Table {
  public:
    rt::CString<13> CNSMSPG;       // the guarantee's number
    rt::CString<13> N_PRESTAMO;    // the loan
    rt::CString<31> REFERENCIA;    // the co-debtor's employee code, or the property's registration
    double VALORGARANT = 0;        // value of the guarantee
    rt::CString<21> GRADHIPOTECA;  // grade of the mortgage
    rt::Date FECHAGARANT{};        // date of the guarantee
    rt::Date FVENCGARANT{};        // its expiry
    // Fields added later go here, after the ones above (and the same order in mspg.cpp).
    const rt::Key* MSPGLLAVE = nullptr;   // CNSMSPG
    const rt::Key* MSPGLLAVE1 = nullptr;  // N_PRESTAMO, CNSMSPG
    MspgTable();
};
extern thread_local MspgTable MSPG;
