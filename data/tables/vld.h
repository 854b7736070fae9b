// VLD: the settings of the final settlement; its first row is the one in force.
#pragma once

#include "runtime/table.h"

class VldTable : public rt::Table {
  public:
    // "S": the retirement day itself is counted as worked (the run moves the header's
    // retirement date a day on, and the pieces that need the last day worked take it back).
    rt::CString<2> F_RET_INCL;
    // Fields added later go here, after the ones above (and the same order in vld.cpp).
    VldTable();
};
extern thread_local VldTable VLD;
