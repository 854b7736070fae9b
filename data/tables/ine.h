// INE: the employees' incapacities, each from its first to its last day (both included).
#pragma once

#include <cstdint>

#include "runtime/table.h"

// The fields of one incapacity, shared by the record buffer and the incapacity cache.
struct IneRecord {
    std::int32_t CNSINE = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<13> N_INCAPC;  // incapacity number
    rt::Date F_INI{};          // first day
    rt::Date F_FIN{};          // last day
    rt::CString<3> INCAPC;     // incapacity type (INC)
    rt::CString<2> TIPO_I;     // "P": a prorogation
    rt::Date FECHA_ANT{};      // start of the incapacity a prorogation prolongs
    rt::Date FINIR{};          // real start date
    double HRS_DIA = 0;        // hours per day; 0: not recorded
    // The open periods that computed the employee before the row was recorded, to be
    // computed again before they close ("|2027011|", as a retirement marks them).
    rt::CString<41> PER_RELIQUIDAR;
    // Fields added later go here, after the ones above (and the same order in ine.cpp).
};

class IneTable : public rt::Table, public IneRecord {
  public:
    const rt::Key* INELLAVE0 = nullptr;  // CNSINE
    const rt::Key* INELLAVE = nullptr;   // EMPLEADO, N_INCAPC
    IneTable();
    IneRecord& record() { return *this; }
};
extern thread_local IneTable INE;
