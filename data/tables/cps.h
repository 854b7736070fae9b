// CPS: the account substitution rules of a concept-to-account rule (CCU): restriction rows
// that decide whether a line is posted, and substitution rows that rebuild the account
// position by position, both applied in priority order.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CpsTable : public rt::Table {
  public:
    std::int32_t CNSCCU = 0;  // the rule the row belongs to (CCU.CNSCCU)
    std::int32_t CNSCPS = 0;  // surrogate id
    rt::CString<5> CONCEPTO;
    rt::CString<31> CUENTA;
    std::int16_t PRIORIDAD = 0;  // order of application
    std::int16_t P_INI = 0;      // first position replaced
    std::int16_t LONGITUD = 0;   // positions replaced
    rt::CString<3> VARIABLE_;    // source code of the value
    rt::CString<21> AGRUPACION;
    rt::CString<21> DATO;
    rt::CString<11> INDRESTRICCION;  // "No", "EMPLEADO" or "ESTRUCTURA"
    rt::CString<21> INDICE;          // structure field of a restriction
    rt::CString<21> DATOINDICE;      // value a restriction compares with
    rt::CString<21> NITALTERNO;
    rt::CString<21> TIPOCOMP;  // "DIFERENTE" or "DIFERENTE BLANCO": different from; else equal to
    rt::CString<5> CONCATENACON;  // "AND" or "OR" towards the next restriction row
    // Fields added later go here, after the ones above (and the same order in cps.cpp).
    // The rule the row belongs to as the posting rules' file names it (CCU's natural key
    // beside CONCEPTO): a file of these rows names no internal id.
    rt::CString<21> COMPROBANTE;
    rt::CString<2> TP_FTE;
    rt::CString<2> IDF_PRV;
    rt::CString<21> TIPOCTAAMA;
    rt::CString<2> TIPO;
    const rt::Key* CPSLLAVE0 = nullptr;  // CNSCPS
    const rt::Key* CPSLLAVE = nullptr;   // CNSCCU, PRIORIDAD (not unique)
    CpsTable();
};
extern thread_local CpsTable CPS;
