// ESS: the social-security administrators (health and pension entities, work-risk
// administrators, compensation funds), with the minimum and rounding rules of each.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EssTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;  // administrator code
    rt::CString<61> DESCRIPCION;
    double SAL_MINIMO = 0;        // minimum base, in minimum wages
    rt::CString<2> REDONDEO_IBC;  // rounding of the base: "U", "D", "C", "M" or "E"
    rt::CString<2> REDONDEO_APT;  // rounding of the contribution
    rt::CString<2> REDONDEO_FND;  // rounding of the solidarity fund
    rt::CString<2> INDAPV;        // voluntary contributions reported apart
    rt::CString<11> IDEN_ADM;     // the entity's NIT
    rt::CString<2> DV;            // its check digit
    rt::CString<61> NOMBRE;
    rt::CString<21> CODIGO;  // the entity's code in the integrated return
    // Fields added later go here, after the ones above (and the same order in ess.cpp).
    // The magnetic medium's format: the name of its library (six characters, as "PLDEMO").
    rt::CString<7> FMT_ARCH;
    rt::CString<26> NOMB_ARCH;          // the stem of the magnetic medium's file name
    const rt::Key* ESSLLAVE = nullptr;  // EMP_SS
    EssTable();
};
extern thread_local EssTable ESS;
