// BCOA: the interbank codes: the code of a beneficiary's bank as seen from a paying bank.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class BcoaTable : public rt::Table {
  public:
    rt::CString<5> BANCO;    // paying bank
    rt::CString<5> BANCOD;   // beneficiary's bank
    rt::CString<21> CDGACH;  // interbank code
    // Fields added later go here, after the ones above (and the same order in bcoa.cpp).
    const rt::Key* BCOALLAVE = nullptr;  // BANCO, BANCOD
    BcoaTable();
};
extern thread_local BcoaTable BCOA;
