// GUS: the group each user belongs to, for the security of controls.
#pragma once

#include "runtime/table.h"

class GusTable : public rt::Table {
  public:
    rt::CString<31> USUARIO;
    rt::CString<31> GRUPO;
    // Fields added later go here, after the ones above (and the same order in gus.cpp).
    const rt::Key* GUSLLAVE = nullptr;  // USUARIO
    GusTable();
};
extern thread_local GusTable GUS;
