// Process-wide lists other procedures fill and read: the queue of texts that list items
// and document merge fields share, and the location of each table per company and
// application.
#pragma once

#include "runtime/queue.h"
#include "runtime/text.h"

// One text of the shared text queue.
struct QtxEntry {
    rt::CString<256> TEXTO;
};

// Where one table of a company and application lives: three location parts that qualify
// its name (server or database, owner, and so on), filled outside this library.
struct QarhEntry {
    rt::String<20> COMPANIA;
    rt::String<12> APLICACION;
    rt::String<5> PREFIJO;  // the table's prefix
    rt::String<100> UBICACION1;
    rt::String<100> UBICACION2;
    rt::String<30> UBICACION3;
};

struct ListContext {
    rt::Queue<QtxEntry> QTX;    // appended by the list-item search; callers free it first
    rt::Queue<QarhEntry> QARH;  // table locations by company, application and prefix
    rt::CString<21> TIPOPLT;    // the kind of policy a policy browse lists ("Exportacion")
};
