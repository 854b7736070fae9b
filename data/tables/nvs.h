// NVS: the social-security novelties of each employee and month (entries, retirements,
// transfers between administrators and the others the contribution return reports), per
// employer code, branch and service.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NvsTable : public rt::Table {
  public:
    std::int32_t CNSNVS = 0;      // novelty number, given by the database on insert
    rt::CString<5> ANO;           // year of the month the novelty is reported in
    rt::CString<3> MES;           // its month
    rt::CString<7> EMP_SS;        // social-security administrator
    rt::CString<21> SUCURSAL;     // branch
    rt::CString<3> SERVICIO;      // service (health, pension, risks ...)
    rt::CString<4> COD_NOVEDAD;   // novelty code; the roles of the codes are in PSS
    rt::Date F_INI;               // start of the novelty
    rt::CString<21> DOCTO_IDENT;  // identity document of the employee
    double SALARIO = 0;           // the new salary of a permanent salary change
    // Fields added later go here, after the ones above (and the same order in nvs.cpp).
    const rt::Key* NVSLLAVE0 = nullptr;  // CNSNVS
    NvsTable();
};
extern thread_local NvsTable NVS;
