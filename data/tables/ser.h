// SER: the social-security services (health, pension, occupational risk ...).
#pragma once

#include "runtime/table.h"

class SerTable : public rt::Table {
  public:
    rt::CString<3> SERVICIO;
    rt::CString<61> DESCRIPCION;
    rt::CString<2> TIPO;  // "S" health, "P" pension, "R" occupational risk, ...
    // The health fund's share of a health service: a percentage below 12, a divisor from 12.
    double PORC_FONDO = 0;
    double APORTE = 0;            // contribution rate, in thousandths
    std::int16_t IND_CT = 0;      // 1: the work centre's rate applies
    rt::CString<13> TABLAFND;     // the solidarity-fund table of a pension service
    double TOPEMAXAPORT = 0;      // the service's own cap of the base, in minimum wages (0: none)
    std::int16_t AJUSTA_MIN = 0;  // the minimum rule of the base: 1 to 6 (0: none)
    std::int16_t TIEMPO_T = 0;    // not 0: rules 1 and 2 hold the base down in entry months
    rt::CString<2> IND_CALC;      // "I": the service computes a solidarity fund or a table rate
    rt::CString<2> TIPOCALCFND;   // the fund's calculation: "P" by percentage, "T" by table
    double TOPE_MIN = 0;          // the base from which a percentage fund applies
    double TOPE_MAX = 0;          // the highest base of a percentage fund
    // Fields added later go here, after the ones above (and the same order in ser.cpp).
    const rt::Key* SERLLAVE = nullptr;  // SERVICIO
    SerTable();
};
extern thread_local SerTable SER;
