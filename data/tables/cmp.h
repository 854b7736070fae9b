// CMP: the loan classes, with the concept that pays a loan of the class out to the
// employee.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CmpTable : public rt::Table {
  public:
    std::int32_t CNSCMP = 0;
    rt::CString<5> CLASE_PRE;
    rt::CString<41> DESCRIPCION;
    rt::CString<5> CPTO_PAG;  // concept that pays the loan out
    rt::CString<5> CPTO_K;    // concept that deducts the loan's capital
    rt::CString<5> CPTO_I;    // concept that deducts the loan's interest
    rt::CString<5> CPTO_S;    // concept that deducts the loan's insurance
    rt::CString<5> CPTO_IM;   // concept that deducts the loan's default interest
    double VLR_I_EXC = 0;     // amount of the balance that earns no interest
    double FACTOR_I = 0;      // the class's yearly interest rate, in percent
    // Fields added later go here, after the ones above (and the same order in cmp.cpp).
    double FACTOR = 0;
    double PORSPREED = 0;
    double PORSPREED_IM = 0;
    rt::CString<5> MONEDAINT;
    rt::CString<5> MONEDAINTM;
    const rt::Key* CMPLLAVE0 = nullptr;  // CNSCMP
    const rt::Key* CMPLLAVE = nullptr;   // CLASE_PRE
    CmpTable();
};
extern thread_local CmpTable CMP;
