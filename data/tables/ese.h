// ESE: the employee's affiliations to social-security entities, one per service (health,
// pension, occupational risk, family-allowance fund...), with the entity's branch.
#pragma once

#include "runtime/table.h"

class EseTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<21> DOCTO_IDENT;
    rt::CString<7> EMP_SS;      // entity
    rt::CString<21> SUCURSAL;   // branch
    rt::CString<3> SERVICIO;    // service
    std::int16_t SAL_FIJO = 0;  // 2: variable salary
    double SAL_REP = 0;         // reported salary
    rt::CString<2> ESTADO;      // "R": the affiliation is retired
    rt::CString<2> MNJACAI;     // pension-law mark ("1": under it)
    rt::CString<7> CODIGOACAI;
    rt::CString<11> CODIGO_CT;  // the occupational-risk class (CTR)
    double SAL_ANT = 0;         // the reported salary before the last permanent change
    rt::Date F_VIGENCIA;        // from when the reported salary applies
    rt::CString<2> SAL_INT;     // "S": the affiliation contributes on an integral salary
    double COT_VOLAF = 0;       // voluntary contribution of the affiliate
    double COT_VOLAP = 0;       // voluntary contribution of the contributor
    // Fields added later go here, after the ones above (and the same order in ese.cpp).
    const rt::Key* ESELLAVE = nullptr;   // DOCTO_IDENT, SERVICIO
    const rt::Key* ESELLAVE2 = nullptr;  // EMPLEADO, SERVICIO
    EseTable();
};
extern thread_local EseTable ESE;
