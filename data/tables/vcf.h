// VCF: the posting parameters of each class of document ("P" payables, "C" receivables, "D"
// deferred items): the voucher types the postings use.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class VcfTable : public rt::Table {
  public:
    rt::CString<2> CLASE;
    rt::CString<21> CBTE_FCT;  // voucher type of invoices
    rt::CString<21> CBTE_NDC;  // voucher type of notes
    rt::CString<21> CBTE_DFR;  // voucher type of deferred items
    // Fields added later go here, after the ones above (and the same order in vcf.cpp).
    const rt::Key* VCFLLAVE = nullptr;  // CLASE
    VcfTable();
};
extern thread_local VcfTable VCF;
