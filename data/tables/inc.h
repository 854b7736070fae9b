// INC: the incapacity types (share paid, the concepts that pay them, and whether the days are
// parental flexible leave, which count one half each).
#pragma once

#include "runtime/table.h"

class IncTable : public rt::Table {
  public:
    rt::CString<3> INCAPC;
    rt::CString<31> DESCRIPCION;
    double PORCENT = 0;  // share of the salary paid
    rt::CString<5> CONCEPTO;
    rt::CString<2> PARENTAL_FLEX;  // "1": parental flexible leave, each day counts 0.5
    // Fields added later go here, after the ones above (and the same order in inc.cpp).
    // "R" occupational risk, "M" maternity leave, "P" paternity leave; otherwise a common
    // illness.
    rt::CString<2> ORIGEN;
    // The payroll pays an incapacity of the type by its concepts: CONCEPTO its days (those
    // the health or risks administrator pays), CONCEPTO_EMP the first DIAS_EMP days of an
    // incapacity that is not a prorogation, which the employer pays.
    rt::CString<5> CONCEPTO_EMP;
    double DIAS_EMP = 0;
    const rt::Key* INCLLAVE = nullptr;  // INCAPC
    IncTable();
};
extern thread_local IncTable INC;
