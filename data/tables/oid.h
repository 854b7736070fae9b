// OID: the job descriptions: the text of one description indicator (IDD) of a trade (OFI).
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class OidTable : public rt::Table {
  public:
    rt::CString<21> OFICIO;
    rt::CString<5> IND_DESCR;  // indicator (IDD)
    rt::CString<21> TIPO;
    rt::CString<4097> TEXTO;
    // Fields added later go here, after the ones above (and the same order in oid.cpp).
    const rt::Key* OIDLLAVE = nullptr;  // OFICIO, IND_DESCR
    OidTable();
};
extern thread_local OidTable OID;
