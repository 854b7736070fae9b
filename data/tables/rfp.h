// RFP: the references of a person, personal ("PE") or professional.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class RfpTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;
    rt::CString<3> TIPO;
    rt::CString<3> NRO_REF;
    rt::CString<161> NOMBRE;
    rt::CString<21> CARGO;    // position (OFX)
    rt::CString<31> EMPRESA;  // company (EPRX)
    rt::CString<36> TELEFONO1;
    rt::CString<36> TELEFONO2;
    rt::CString<31> PARENTESCO;  // kinship
    // Fields added later go here, after the ones above (and the same order in rfp.cpp).
    const rt::Key* RFPLLAVE = nullptr;  // DOCTO_IDENT, NRO_REF
    RfpTable();
};
extern thread_local RfpTable RFP;
