// OSA: the monthly salary of a trade, per index value of the trade (the union relation
// when the trade is indexed by it, blank otherwise).
#pragma once

#include "runtime/table.h"

class OsaTable : public rt::Table {
  public:
    rt::CString<21> OFICIO;      // trade
    rt::CString<21> DATOINDICE;  // index value
    double SAL_MES = 0;          // monthly salary
    rt::CString<21> INDICEOSA;   // what the index value is ("Rel_Sindical"); blank: none
    // Fields added later go here, after the ones above (and the same order in osa.cpp).
    rt::CString<2> VLR_PRC;             // "V": INC_SAL is an amount per day; otherwise a percentage
    double INC_SAL = 0;                 // the trade's salary increase
    const rt::Key* OSALLAVE = nullptr;  // OFICIO, DATOINDICE
    OsaTable();
};
extern thread_local OsaTable OSA;
