// The signed-on user's place for the numbering and posting of financial documents: site,
// warehouse, cash desk, shift, voucher and invoice class (the level of a consecutive), the
// user group, and the accounting closing date.
#pragma once

#include "runtime/dates.h"
#include "runtime/text.h"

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
};
