// PFE: the instructors of the training courses.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class PfeTable : public rt::Table {
  public:
    rt::CString<21> INSTRUCTOR;
    rt::CString<61> APELLIDO;
    rt::CString<61> NOMBRE;
    // Fields added later go here, after the ones above (and the same order in pfe.cpp).
    const rt::Key* PFELLAVE = nullptr;  // INSTRUCTOR
    PfeTable();
};
extern thread_local PfeTable PFE;
