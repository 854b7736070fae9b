// PSS: the parameters of the social-security self-assessment, above all the code that
// plays each role among the social-security novelties (NVS). Its first row is the one in
// force.
#pragma once

#include "runtime/table.h"

class PssTable : public rt::Table {
  public:
    rt::CString<4> NOVED_ING;  // entry
    rt::CString<4> NOVED_RET;  // retirement
    rt::CString<4> NOVED_TDA;  // transfer from another administrator
    rt::CString<4> NOVED_VSP;  // permanent salary change
    double TOPE_SALMAX = 0;    // the contribution base's cap, in legal minimum wages
    // Fields added later go here, after the ones above (and the same order in pss.cpp).
    PssTable();
};
extern thread_local PssTable PSS;
