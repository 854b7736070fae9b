// TET: the kinds of study and the degree each gives.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class TetTable : public rt::Table {
  public:
    rt::CString<13> ESTUDIO;
    rt::CString<101> DESCRIPCION;
    rt::CString<101> TITULO;  // degree title
    // Fields added later go here, after the ones above (and the same order in tet.cpp).
    const rt::Key* TETLLAVE = nullptr;  // ESTUDIO
    TetTable();
};
extern thread_local TetTable TET;
