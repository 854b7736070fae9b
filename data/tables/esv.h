// ESV: the contribution settings of each entity branch and service: the service's total
// contribution and the share of it that one side pays, both in thousandths.
#pragma once

#include "runtime/table.h"

class EsvTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;
    rt::CString<21> SUCURSAL;
    rt::CString<3> SERVICIO;
    double APORTE = 0;        // total contribution, in thousandths
    double APORTE_TR = 0;     // share of the total, in thousandths
    double TOPEMAXAPORT = 0;  // cap of the contribution base, in minimum wages
    // Fields added later go here, after the ones above (and the same order in esv.cpp).
    const rt::Key* ESVLLAVE = nullptr;  // EMP_SS, SUCURSAL, SERVICIO
    EsvTable();
};
extern thread_local EsvTable ESV;
