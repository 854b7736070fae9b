// ASE: the employee's memberships of associations (a union, a fund...) for a concept, paid
// by a percentage or by a fixed value. Kept outside the system; read here.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class AseTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<5> ASOCIACION;
    rt::CString<5> CONCEPTO;
    double PORCENT = 0;         // share of the concept, in percent
    double VR_FIJO = 0;         // fixed value
    std::int16_t COND_PER = 0;  // period condition an aid's review leaves for the concept
    rt::CString<21> CONVENIO;   // agreement the membership belongs to (blank: any)
    std::int32_t CNSEMPZ = 0;   // agreement contract (0: any)
    rt::Date FECHA_INI_DATE;    // first and last day of the membership
    rt::Date FECHA_FIN_DATE;
    // Fields added later go here, after the ones above (and the same order in ase.cpp).
    const rt::Key* ASELLAVE = nullptr;  // EMPLEADO, ASOCIACION, CONCEPTO
    AseTable();
};
extern thread_local AseTable ASE;
