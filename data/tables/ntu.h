// NTU: the schedule an employee works in a payroll period.
#pragma once

#include "runtime/table.h"

class NtuTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<5> ANO;                 // period year
    rt::CString<3> MES;                 // period month
    rt::CString<3> PERIODO;             // period of the month
    rt::CString<21> HORARIO;            // the schedule (HCP)
    const rt::Key* NTULLAVE = nullptr;  // EMPLEADO, ANO, MES, PERIODO
    NtuTable();
};
extern thread_local NtuTable NTU;
