// PLX: the fields of an export policy, one row per field in CNS order; of a generic table,
// its key and value fields. A_PLX is a second buffer over the same table, so that a lookup
// reading the fields never moves a caller's PLX row.
#pragma once

#include "runtime/table.h"

class PlxTable : public rt::Table {
  public:
    rt::CString<9> POLITICA;    // policy code
    std::int32_t CNS = 0;       // order of the field in the policy
    rt::CString<41> NOM_CAMPO;  // the field's name
    std::int16_t LLAVE = 0;     // not 0: a key field; 0: a value field
    // Fields added later go here, after the ones above (and the same order in plx.cpp).
    rt::CString<1001> REGLA;  // a condition over the table's own columns
    rt::CString<256> VAL_A;
    rt::CString<501> DESCRIPCION;       // the field's description, where keywords are written
    rt::CString<21> CAMPO_REL;          // the movement column an export field takes
    std::int16_t LONGITUD = 0;          // width of the field in the line
    std::int16_t DECIMALES = 0;         // decimals of a numeric field
    rt::CString<2> TIPO;                // "A" alphanumeric, "N" numeric
    rt::CString<2> DEFECTO;             // "S": the field has a default value
    double VAL_N = 0;                   // numeric default value
    std::int16_t PSC_INI = 0;           // start of the part of the word placed
    std::int16_t LNG_REL = 0;           // length of that part
    const rt::Key* PLXLLAVE = nullptr;  // POLITICA, CNS
    PlxTable();
};
extern thread_local PlxTable PLX;
extern thread_local PlxTable A_PLX;
