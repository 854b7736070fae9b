// SCT: the security of a procedure's controls per group of users: for an application, a
// procedure key, a control ("?Button2") and a group, two characters ("1" hides, "1D"
// disables, "2" and a character disables under a change request).
#pragma once

#include "runtime/table.h"

class SctTable : public rt::Table {
  public:
    rt::CString<31> APLICACION;
    rt::CString<41> PROCESO;  // the procedure key, upper-cased
    rt::CString<61> CONTROL;
    rt::CString<31> GRUPO;
    rt::CString<3> SEGURIDAD;
    // Fields added later go here, after the ones above (and the same order in sct.cpp).
    const rt::Key* SCTLLAVE = nullptr;  // APLICACION, PROCESO, CONTROL, GRUPO
    SctTable();
};
extern thread_local SctTable SCT;
