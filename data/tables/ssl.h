// SSL: the candidates of a selection process, with their total score and category.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class SslTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;  // candidate's identity document
    rt::CString<21> CNSPSL;       // selection process (PSL)
    rt::Date F_SELECCION;
    rt::CString<31> SELECCIONADOR;  // who selects
    double PNTJE_TOTAL = 0;         // total score
    rt::CString<21> CATEGORIA;
    double PROMEDIO = 0;  // average score
    // Fields added later go here, after the ones above (and the same order in ssl.cpp).
    const rt::Key* SSLLLAVE = nullptr;  // CNSPSL, DOCTO_IDENT
    SslTable();
};
extern thread_local SslTable SSL;
