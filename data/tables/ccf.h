// CCF: the family-compensation funds and the contribution rate of each.
#pragma once

#include "runtime/table.h"

class CcfTable : public rt::Table {
  public:
    rt::CString<5> CDG_CCF;
    rt::CString<61> DSC_CCF;
    double PORC_CCF = 0;  // contribution rate, %
    // Fields added later go here, after the ones above (and the same order in ccf.cpp).
    rt::CString<21> IDTERCERO;          // the fund's third party (PRO)
    rt::CString<6> CIU_UBC;             // the city where the fund is (CIU)
    rt::CString<11> NIT;                // the fund's NIT
    rt::CString<2> DV;                  // its check digit
    const rt::Key* CCFLLAVE = nullptr;  // CDG_CCF
    CcfTable();
};
extern thread_local CcfTable CCF;
