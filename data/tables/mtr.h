// MTR: the reasons of a retirement (LQE.MOT_RETIRO).
#pragma once

#include "runtime/table.h"

class MtrTable : public rt::Table {
  public:
    rt::CString<3> MOT_RETIRO;
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in mtr.cpp).
    // Who ended the contract: "E" the employer, "T" the worker; blank, neither (its term or
    // task ended, the trial period, a mutual agreement, a death, a pension). The indemnity
    // of art. 64 CST is owed when the employer ended it without just cause, or the worker
    // with a just cause of the employer's.
    rt::CString<2> TERMINA;
    // "S": the reason is one with a just cause, "N" one without; blank, the retirement says.
    rt::CString<2> JUSTA_CAUSA;
    const rt::Key* MTRLLAVE = nullptr;  // MOT_RETIRO
    MtrTable();
};
extern thread_local MtrTable MTR;
