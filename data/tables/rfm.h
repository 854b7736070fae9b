// RFM: the kinds of family relationship of a dependant (DEE.PARENTESCO).
#pragma once

#include "runtime/table.h"

class RfmTable : public rt::Table {
  public:
    rt::CString<5> PARENTESCO;
    rt::CString<61> DESCRIPCION;
    const rt::Key* RFMLLAVE = nullptr;  // PARENTESCO
    RfmTable();
};
extern thread_local RfmTable RFM;
