// TCOT: the social-security contributor types, with the mark of a pensioner and what each
// pays of health, pension and occupational risks.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class TcotTable : public rt::Table {
  public:
    rt::CString<21> TIPO_COTIZANTE;  // contributor type code
    rt::String<60> DESCRIPCION;
    rt::CString<2> PENSIONADO;  // "1": the type is a pensioner's
    rt::CString<20> COD_TIPO;   // the type's code on the integrated return
    rt::CString<21> COD_SUBTIPO;
    rt::CString<2> COMPARTIDA;          // "1": a shared pension
    double TOPE_SMLV = 0;               // cap of the base, in minimum wages
    std::int16_t COT_PARAFISCALES = 0;  // 1: the type pays the parafiscal contributions
    rt::CString<2> PEN_RES_EXT;         // "1": a pensioner living abroad
    rt::CString<2> PEN_PAG_EXT;         // "1": a pension paid abroad
    // What the type pays of each subsystem; blank is "S", as an ordinary dependant.
    rt::CString<2> SALUD;    // "S" shared with the worker, "E" the employer's alone, "N" none
    rt::CString<2> PENSION;  // "S" pays pension, "N" none
    rt::CString<2> RIESGOS;  // "S" pays occupational risks, "N" none
    // What the type's worker is owed besides; blank is "S": "N" for the school-stage
    // apprentice, who pays no family fund and earns no severance, interest or service bonus.
    rt::CString<2> CAJA;          // "S" pays the family-compensation fund, "N" none
    rt::CString<2> PRESTACIONES;  // "S" earns severance, its interest and the service bonus
    // The periods the type is declared in: from the month of F_DESDE to that of F_HASTA (no
    // date: no limit on that side).
    rt::Date F_DESDE;
    rt::Date F_HASTA;
    const rt::Key* TCOTLLAVE = nullptr;  // TIPO_COTIZANTE
    TcotTable();
};
extern thread_local TcotTable TCOT;
