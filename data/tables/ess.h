// ESS: the social-security entities (health, pension and risk administrators), with the
// code each one has in the integrated return.
#pragma once

#include "runtime/table.h"

class EssTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;
    rt::CString<61> DESCRIPCION;
    rt::CString<21> CODIGO;  // the entity's code in the integrated return
    // Fields added later go here, after the ones above (and the same order in ess.cpp).
    const rt::Key* ESSLLAVE = nullptr;  // EMP_SS
    EssTable();
};
extern thread_local EssTable ESS;
