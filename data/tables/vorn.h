// VORN: the web host's process rows; an export names its output file in the row of its
// request. Only the four name fields are kept here: the host's other fields are its own.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class VornTable : public rt::Table {
  public:
    std::int32_t CNSVORN = 0;  // the row's number (the web request)
    rt::CString<5> NOMBRE1;    // the file's name in four parts of 4, 4, 4 and 2 characters
    rt::CString<5> NOMBRE2;
    rt::CString<5> NOMBRE3;
    rt::CString<3> NOMBRE4;
    // Fields added later go here, after the ones above (and the same order in vorn.cpp).
    const rt::Key* VORNLLAVE0 = nullptr;  // CNSVORN
    VornTable();
};
extern thread_local VornTable VORN;
