// TRA: the inventory transaction types: what a movement of each type does to quantity and cost.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class TraTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> TRANS;
    rt::CString<41> DESCRIPCION;
    rt::CString<3> TIPO;
    rt::CString<3> PRIORIDAD;
    rt::CString<3> AFEC_COSTO;
    rt::CString<3> DB_CR;
    rt::CString<2> IND_REF;
    rt::CString<2> IND_PRV;
    rt::CString<2> SOL_CANTIDAD;
    rt::CString<2> SOL_COSTO;
    rt::CString<2> IND_R_COSTO;
    rt::CString<2> TP_COSTO;
    rt::CString<2> IND_UNIDAD;
    rt::CString<2> CTL_EXIST;
    std::int16_t INDLOTE = 0;
    rt::CString<2> INDPAGO;
    rt::CString<17> FORMAPAGO;
    rt::CString<9> FMTOTRAN;
    rt::CString<2> INDCNS;
    rt::CString<17> POLCONTABLE;
    rt::CString<31> IMPUTACION;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* TRALLAVE = nullptr;  // COMPANIA, TRANS
    TraTable();
};
extern thread_local TraTable TRA;
