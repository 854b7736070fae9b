// REE: the employee's acting assignments, each with the monthly salary of the post held
// while it lasts. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ReeTable : public rt::Table {
  public:
    std::int32_t CNSREE = 0;
    rt::CString<21> EMPLEADO;
    rt::Date F_INI{};          // first day of the assignment
    rt::Date F_FIN{};          // last day
    double SAL_MES = 0;        // monthly salary of the post
    rt::CString<21> OFICIO_R;  // trade of the post held (OSA)
    // Fields added later go here, after the ones above (and the same order in ree.cpp).
    const rt::Key* REELLAVE0 = nullptr;  // CNSREE
    const rt::Key* REELLAVE = nullptr;   // EMPLEADO, F_INI
    ReeTable();
};
extern thread_local ReeTable REE;
