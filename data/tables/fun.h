// FUN: the staff of the accounting who sell and collect: a code with the person's given
// names and surnames, which the payables name as their seller and collector.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FunTable : public rt::Table {
  public:
    rt::CString<21> FUNCIONARIO;  // the staff member's code (FCT:VENDEDOR, FCT:COBRADOR)
    rt::CString<31> NOMBRES;
    rt::CString<31> APELLIDOS;
    // Fields added later go here, after the ones above (and the same order in fun.cpp).
    const rt::Key* FUNLLAVE = nullptr;  // FUNCIONARIO
    FunTable();
};
extern thread_local FunTable FUN;
