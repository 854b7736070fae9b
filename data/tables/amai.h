// AMAI: the employees whose self-assessment records of a month a run deleted and has not
// finished writing again (the run was killed or stopped). A whole run of those employees
// deletes their rows; while a row stands, the month's readers refuse the month.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class AmaiTable : public rt::Table {
  public:
    rt::CString<5> ANO;
    rt::CString<3> MES;
    std::int32_t CNSCAT = 0;  // the calendar of the run
    rt::String<20> EMPLEADO;
    rt::String<80> EJECUCION;             // the run that left it: user, host, process, start
    const rt::Key* AMAILLAVE = nullptr;   // ANO, MES, CNSCAT, EMPLEADO
    const rt::Key* AMAILLAVE1 = nullptr;  // EJECUCION
    AmaiTable();
};
extern thread_local AmaiTable AMAI;
