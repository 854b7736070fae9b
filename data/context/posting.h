// The signed-on user's place for the numbering and posting of financial documents: site,
// warehouse, cash desk, shift, voucher and invoice class (the level of a consecutive), the
// user group, and the accounting closing date.
#pragma once

#include <string>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One payroll period chosen for a posting of the legal-and-accounting module.
struct QcnEntry {
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<2> ESTADO;
    rt::CString<31> DESCRIPCION;  // the period's, then the posting's outcome
    rt::Date F_INICIAL{};
    rt::Date F_FINAL{};
};

struct PostingContext {
    rt::CString<6> IDSEDE;       // site
    rt::CString<21> BODEGA;      // warehouse
    rt::CString<21> CAJA;        // cash desk
    rt::CString<21> TURNO;       // shift
    rt::CString<21> CBTECNT;     // voucher
    rt::CString<21> CLASEFCT;    // invoice class
    rt::CString<41> PREFIJOCNS;  // document named in a consecutive's alert
    rt::CString<100> STRING99;   // "99": the consecutive's counter traced before and after
    rt::CString<31> GRUPO;       // user group, carried by voucher headers
    rt::Date FCIERRE{};          // accounting closing date
    // The payroll periods a posting works on: type, class, year, month, period order, no
    // two alike.
    rt::Queue<QcnEntry> QCN;
};

namespace data {
// Adds the buffer of GLO.QCN unless a period of the same type, class, year, month and
// period is there already (false), keeping the queue in key order.
bool add_posting_period();
// The key of a period entry, as the queue orders it.
std::string posting_period_key(const QcnEntry& e);
}  // namespace data
