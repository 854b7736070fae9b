// CUR: the training courses.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class CurTable : public rt::Table {
  public:
    rt::CString<21> CURSO;
    rt::CString<101> NOMBRE;
    // Fields added later go here, after the ones above (and the same order in cur.cpp).
    const rt::Key* CURLLAVE = nullptr;  // CURSO
    CurTable();
};
extern thread_local CurTable CUR;
