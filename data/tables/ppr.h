// PPR: the parafiscal percentages, one row per kind of contribution (SENA, ICBF, the
// family-compensation fund, ESAP, the education ministry) and type of row.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PprTable : public rt::Table {
  public:
    std::int32_t CNSPPR = 0;
    rt::CString<2> TIPO;        // "P": the parafiscal contributions
    std::int16_t TIPO_CCF = 0;  // 1 SENA, 2 ICBF, 3 the fund, 4 ESAP, 5 education ministry
    double PORCENTAJE = 0;      // the percentage, in per cent
    rt::CString<5> AGRUPA_SU;   // grouping of the fund's base
    rt::CString<5> CODIGO;      // provision code (the concept of its variables and rules)
    rt::CString<3> GRUPO;       // cost-centre group; blank: every cost centre
    rt::CString<5> AGRUPA_TRA;  // occupation grouping (OGR) of the employees
    rt::CString<41> DESCRIPCION;
    rt::CString<31> CUENTA;       // account or pattern ("%CPT%", "%CCO%", "%PINI%" ...)
    rt::CString<31> CTA_CRZ;      // counter-entry account
    double PORC_SU = 0;           // percentage applied to the base
    rt::CString<4> SUFIJO;        // appended to the account of every main entry
    rt::CString<5> DATO;          // datum of the occupation grouping
    rt::CString<21> COMPROBANTE;  // voucher of the parameter's lines
    rt::CString<21> TERCERO;
    rt::CString<2> TIPO_TR;      // side of the rules built from the parameter
    double BSE_MXM = 0;          // maximum base
    rt::CString<2> GEN_RSI;      // integral salary: "I" only, "E" excluded, other all
    rt::CString<2> EXCLUYE_OGR;  // 1: the occupation grouping excludes
    std::uint8_t INDCCF = 0;     // 1: only the employees of the fund CDG_CCF
    rt::CString<5> CDG_CCF;
    // By the employee's contributor type (TCOT): "P" only the types whose workers earn the
    // social benefits (PRESTACIONES), "C" only those that pay the family fund (CAJA), "S" only
    // the workers not exonerated of SENA and ICBF (a month of ten minimum wages or more, or an
    // integral salary: art. 114-1 ET), other every type.
    rt::CString<2> GEN_TCOT;
    // Fields added later go here, after the ones above (and the same order in ppr.cpp).
    const rt::Key* PPRLLAVE0 = nullptr;  // CNSPPR
    const rt::Key* PPRLLAVE = nullptr;   // TIPO, CODIGO (not unique)
    PprTable();
};
extern thread_local PprTable PPR;
