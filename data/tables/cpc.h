// CPC: the accounting periods of each company, open or closed for posting.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CpcTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    std::int16_t CERRADO = 0;  // 1: closed for posting
    rt::Date FECHAINI{};
    rt::Date FECHAFIN{};
    // Fields added later go here, after the ones above (and the same order in cpc.cpp).
    const rt::Key* CPCLLAVE = nullptr;  // COMPANIA, ANO, MES
    CpcTable();
};
extern thread_local CpcTable CPC;
