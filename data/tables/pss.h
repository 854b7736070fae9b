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
    rt::CString<4> NOVED_VST;  // transitory (variable) salary
    rt::CString<4> NOVED_SLN;  // suspension or unpaid leave
    rt::CString<4> NOVED_IGE;  // general-illness incapacity
    rt::CString<4> NOVED_LMA;  // maternity leave
    rt::CString<4> NOVED_VAC;  // vacation (paid rest)
    rt::CString<4> NOVED_AVP;  // voluntary pension contribution
    rt::CString<4> NOVED_IRP;  // incapacity from work risks
    rt::CString<4> NOVED_ARP;  // illness from work risks
    rt::CString<4> NOVED_CTR;  // change of work centre
    double TOPE_SALMAX = 0;    // cap of the base, in minimum wages
    double POR_SAL_INT = 0;    // share of an integral salary that is no base, %
    rt::CString<7> ARP;        // the work-risk administrator (an ESS code)
    rt::CString<2> OCULTA_BENEF;
    // Fields added later go here, after the ones above (and the same order in pss.cpp).
    PssTable();
};
extern thread_local PssTable PSS;
