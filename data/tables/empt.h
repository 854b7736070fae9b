// EMPT: the bank accounts of an employee, served in the order of their priority with a fixed
// value, a percentage, a grouping's base or the rest of the net.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EmptTable : public rt::Table {
  public:
    std::int32_t CNSEMPT = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<31> CTA_BCO;
    rt::CString<2> TIPO_CTA;
    rt::CString<2> PROP_CTA;
    rt::CString<21> IDTERCERO;  // account holder
    rt::CString<2> TIPOVLR;     // "V" value, "P" percentage, "A" grouping, else the rest
    rt::CString<2> FUENTEPORC;  // "R": percentage of the rest
    std::uint8_t PRIORIDAD = 0;
    double VALOR = 0;
    rt::CString<2> ESTADO;
    std::int16_t OTRAMND = 0;  // paid in another currency
    rt::CString<4> MND_PATRON;
    rt::CString<4> MND_PAGO;
    rt::CString<2> REDONDEO;
    rt::CString<5> AGRUPACION;
    rt::Date F_TASA_DATE{};
    rt::Time F_TASA_TIME{};
    rt::CString<2> IND_FECHA_TASA;
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    // Fields added later go here, after the ones above (and the same order in empt.cpp).
    const rt::Key* EMPTLLAVE0 = nullptr;    // CNSEMPT
    const rt::Key* EMPTEMPLEADO = nullptr;  // EMPLEADO, PRIORIDAD
    EmptTable();
};
extern thread_local EmptTable EMPT;
