// OCP: the purchase orders of a warehouse.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class OcpTable : public rt::Table {
  public:
    std::int32_t CNSOCP = 0;
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<2> TRAMITE;
    rt::Date F_OC{};
    rt::CString<21> IDTERCERO;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* OCPLLAVE0 = nullptr;  // CNSOCP
    OcpTable();
};
extern thread_local OcpTable OCP;
