// ASIG: the subjects of the hourly contracts.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class AsigTable : public rt::Table {
  public:
    rt::CString<21> ASIGNATURA;
    rt::CString<101> NOMBRE;
    // Fields added later go here, after the ones above (and the same order in asig.cpp).
    const rt::Key* ASIGLLAVE = nullptr;  // ASIGNATURA
    AsigTable();
};
extern thread_local AsigTable ASIG;
