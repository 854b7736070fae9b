// PCPR: the loan ledger's period calendar: each loan period's dates and the day its
// instalment falls due. Kept outside the system.
#pragma once

#include "runtime/table.h"

class PcprTable : public rt::Table {
  public:
    rt::CString<6> ANO;
    rt::CString<4> MES;
    rt::CString<4> PERIODO;
    rt::Date F_INI{};
    rt::Date F_FIN{};
    rt::Date F_VENCE{};  // due date; no date: the end date
    // Fields added later go here, after the ones above (and the same order in pcpr.cpp).
    rt::CString<41> DESCRIPCION;
    rt::CString<256> MENSAJE;            // message printed on the receipts
    const rt::Key* PCPRLLAVE = nullptr;  // ANO, MES, PERIODO
    PcprTable();
};
extern thread_local PcprTable PCPR;
