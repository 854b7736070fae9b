// ESS: the social-security entities (health, pension, risk administrators) with the NIT the
// accounting posts them to.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EssTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;     // the entity's code
    rt::CString<11> IDEN_ADM;  // the entity's NIT
    rt::CString<2> DV;         // its check digit
    rt::CString<61> NOMBRE;
    // Fields added later go here, after the ones above (and the same order in ess.cpp).
    const rt::Key* ESSLLAVE = nullptr;  // EMP_SS
    EssTable();
};
extern thread_local EssTable ESS;
