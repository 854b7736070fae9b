// PLT: the export policies; a generic table is defined as one (its code is the policy's).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PltTable : public rt::Table {
  public:
    rt::CString<9> POLITICA;  // policy code; of a generic table, the table code
    rt::CString<101> DESCRIPCION;
    rt::CString<256> PTHDOC;    // output file of an export policy
    std::int16_t INT_WORD = 0;  // 5: the filter instruction is in FILTRO_EXPORTACION
    std::int32_t PRIORIDAD = 0;
    rt::CString<256> FILTRO;       // the policy's own condition on MCN (PREFIX:NAME form)
    rt::CString<256> ORDEN;        // ORDER BY list of an export
    rt::CString<256> ROMPIMIENTO;  // break expression of an export
    rt::CString<12001> INSTRUCCION;
    rt::CString<256> FILTRO_EXPORTACION;
    rt::CString<21> PRIMARIO;  // "MCN" for exports of the accounting movement
    rt::CString<21> TIPO;      // "Exportacion"
    rt::CString<3> DEBITOS;    // side word of the debit lines
    rt::CString<3> CREDITOS;   // side word of the credit lines
    // Fields added later go here, after the one above (and the same order in plt.cpp).
    const rt::Key* PLTLLAVE = nullptr;  // POLITICA
    PltTable();
};
extern thread_local PltTable PLT;
