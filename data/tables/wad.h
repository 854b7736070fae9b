// WAD: the rows of every generic table, one per table code and key: three key columns and
// thirty value columns, all text, placed by the order of the table's fields in PLX.
#pragma once

#include "runtime/table.h"

class WadTable : public rt::Table {
  public:
    rt::CString<9> TABLA;  // table code (PLT.POLITICA of the table)
    rt::CString<41> LLAVE1;
    rt::CString<41> LLAVE2;
    rt::CString<41> LLAVE3;
    rt::CString<41> VALOR1;
    rt::CString<41> VALOR2;
    rt::CString<41> VALOR3;
    rt::CString<41> VALOR4;
    rt::CString<41> VALOR5;
    rt::CString<41> VALOR6;
    rt::CString<41> VALOR7;
    rt::CString<41> VALOR8;
    rt::CString<41> VALOR9;
    rt::CString<41> VALOR10;
    rt::CString<41> VALOR11;
    rt::CString<41> VALOR12;
    rt::CString<41> VALOR13;
    rt::CString<41> VALOR14;
    rt::CString<41> VALOR15;
    rt::CString<41> VALOR16;
    rt::CString<41> VALOR17;
    rt::CString<41> VALOR18;
    rt::CString<41> VALOR19;
    rt::CString<41> VALOR20;
    rt::CString<41> VALOR21;
    rt::CString<41> VALOR22;
    rt::CString<41> VALOR23;
    rt::CString<41> VALOR24;
    rt::CString<41> VALOR25;
    rt::CString<41> VALOR26;
    rt::CString<41> VALOR27;
    rt::CString<41> VALOR28;
    rt::CString<41> VALOR29;
    rt::CString<41> VALOR30;
    // Fields added later go here, after the ones above (and the same order in wad.cpp).
    const rt::Key* WADLLAVE = nullptr;  // TABLA, LLAVE1, LLAVE2, LLAVE3
    WadTable();
    // Key column n (1..3) and value column n (1..30); null outside those.
    rt::CString<41>* key_column(long n);
    rt::CString<41>* value_column(long n);
};
extern thread_local WadTable WAD;
