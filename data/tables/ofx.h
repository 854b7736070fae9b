// OFX: the positions of outside companies and the trade each matches.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class OfxTable : public rt::Table {
  public:
    rt::CString<21> CARGO;
    rt::CString<151> DESCRIPCION;
    rt::CString<21> OFICIO;  // trade (OFI)
    // Fields added later go here, after the ones above (and the same order in ofx.cpp).
    const rt::Key* OFXLLAVE = nullptr;  // CARGO
    OfxTable();
};
extern thread_local OfxTable OFX;
