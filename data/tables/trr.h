// TRR: the structure indices by which the movements of a transaction type keep their balances.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class TrrTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> TRANS;
    rt::CString<21> INDICE;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* TRRLLAVE = nullptr;  // COMPANIA, TRANS, INDICE
    TrrTable();
};
extern thread_local TrrTable TRR;
