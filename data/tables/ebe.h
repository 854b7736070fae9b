// EBE: court-ordered garnishments of an employee, one row per order: its number, court,
// maximum amount, amount deducted so far, how it is deducted and the earnings it bears on.
// Maintained outside the system; the payroll reads it by its surrogate id, the final
// settlement by employee and concept.
#pragma once

#include "runtime/table.h"

class EbeTable : public rt::Table {
  public:
    std::int32_t CNSEBE = 0;     // surrogate id, reported in the novelty's loan number
    rt::CString<21> EMPLEADO;    // owner of the order
    rt::CString<5> EMBARGO;      // garnishment code (messages only)
    rt::CString<5> CONCEPTO;     // concept the order is deducted under
    rt::CString<17> RESOLUCION;  // the court's resolution
    rt::Date F_RESOLUCION{};     // date of the resolution
    rt::Date F_INI{};            // start of the deductions
    double VALOR = 0;            // value of the order
    // "D": a percentage of an earnings base; for a final settlement also "V" a fixed value,
    // else a percentage of the monthly salary
    rt::CString<2> FORMA_D;
    rt::CString<5> AGR_DVG;       // grouping of the earnings it bears on (blank: the concept's)
    double SLD_MXM = 0;           // maximum amount (0: none)
    double PAG_ACM = 0;           // amount deducted so far
    rt::CString<2> ESTADO;        // state of the order ("A": active)
    rt::CString<21> JUZGADO;      // court
    double POR_MAX = 0;           // maximum percentage
    rt::CString<31> NRO_PROCESO;  // the court's case number
    // Fields added later go here, after the ones above (and the same order in ebe.cpp).
    const rt::Key* EBELLAVE0 = nullptr;  // CNSEBE
    EbeTable();
};
extern thread_local EbeTable EBE;
