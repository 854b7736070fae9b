// VRH: the field dictionary: each column of a table with its declaration ("CHAR(5)",
// "DECIMAL(16,2)"). Read only.
#pragma once

#include "runtime/table.h"

class VrhTable : public rt::Table {
  public:
    rt::CString<11> ARCHIVO;   // the table's name
    rt::CString<41> NOMBRE_C;  // the column's name
    rt::CString<41> TIPO_C;    // the column's declaration
    // Fields added later go here, after the ones above (and the same order in vrh.cpp).
    const rt::Key* VRHLLAVE = nullptr;  // ARCHIVO, NOMBRE_C
    VrhTable();
};
extern thread_local VrhTable VRH;
