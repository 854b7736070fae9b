// GCSP: the parameters of a generic consecutive per company and document code: how the user's
// context enters its level, its series and its limits.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class GcspTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<41> DOCUMENTO;  // document code, upper-cased
    rt::CString<46> DESCRIPCION;
    rt::CString<11> MJSEDE;  // "SI", "PEGADA" or anything else
    rt::CString<11> MJBODEGA;
    rt::CString<11> MJCAJA;
    rt::CString<11> MJCBTE;
    rt::CString<11> MJTURNO;
    rt::CString<11> MJCLASEFCT;
    rt::CString<5> SERIE;
    rt::CString<21> TPALERTA;         // "Informativo" or "Fatal"
    rt::CString<21> TPLIMITE;         // "Fecha", "Numero" or "Ambos"
    std::int16_t NROINFORMATIVO = 0;  // margin before the limit
    // Fields added later go here, after the ones above (and the same order in gcsp.cpp).
    const rt::Key* GCSPLLAVE = nullptr;  // COMPANIA, DOCUMENTO
    GcspTable();
};
extern thread_local GcspTable GCSP;
