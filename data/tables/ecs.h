// ECS: the consolidation of the employees' social benefits, one row per employee, concept
// and consolidation date, with the balance the benefit had reached on that date.
#pragma once

#include "runtime/table.h"

class EcsTable : public rt::Table {
  public:
    std::int32_t CNSECS = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    rt::Date F_CONS;       // date of the consolidation
    double VLRSLDACT = 0;  // balance of the benefit on that date
    // Fields added later go here, after the ones above (and the same order in ecs.cpp).
    const rt::Key* ECSLLAVE0 = nullptr;  // CNSECS
    const rt::Key* ECSLLAVE = nullptr;   // EMPLEADO, F_CONS, CONCEPTO
    EcsTable();
};
extern thread_local EcsTable ECS;
