// FNC: the funds employees belong to, with the NIT the accounting posts them to.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FncTable : public rt::Table {
  public:
    rt::CString<3> FONDO;
    rt::CString<41> DESCRIPCION;
    rt::CString<21> NIT;  // the fund's third party
    // Fields added later go here, after the ones above (and the same order in fnc.cpp).
    const rt::Key* FNCLLAVE = nullptr;  // FONDO
    FncTable();
};
extern thread_local FncTable FNC;
