// URO: the roles each user holds in an application; the user may run every procedure key
// its roles give (ROL), beside the rights given one by one (DPU).
#pragma once

#include "runtime/table.h"

class UroTable : public rt::Table {
  public:
    rt::CString<31> USUARIO;
    rt::CString<31> APLICACION;
    rt::CString<31> ROL;
    // Fields added later go here, after the ones above (and the same order in uro.cpp).
    const rt::Key* UROLLAVE = nullptr;  // USUARIO, APLICACION, ROL
    UroTable();
};
extern thread_local UroTable URO;
