// AFD: a table of pairs of codes, a code of at most 4 characters and one of at most 8,
// whose existence other procedures test by key.
#pragma once

#include "runtime/table.h"

class AfdTable : public rt::Table {
  public:
    rt::CString<5> CODIGO1;  // first key code
    rt::CString<9> CODIGO2;  // second key code
    rt::CString<41> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in afd.cpp).
    const rt::Key* AFDLLAVE = nullptr;  // CODIGO1, CODIGO2
    AfdTable();
};
extern thread_local AfdTable AFD;
