// The run caches: one employee's accumulations, all concept groupings and the payroll
// periods, copied once so that the base and average services need not read the tables
// per concept. They are members of GLO (GLO.QACU, GLO.QCAD, GLO.QCPR).
#pragma once

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One accumulation of the employee (an ACU row); year "XXXX" with nothing else marks a
// cache that was loaded and found no row.
struct QacuEntry {
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PERIODO;
    rt::String<4> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
    double CANTIDAD = 0;
    // The absence services read the hours per day of the row, the other-currency route
    // of the averages the hours in the other currency: each has its own field.
    double HRS_DIA = 0;
    double HORASMND = 0;
    double VALORMND = 0;
    double CANTIDADMND = 0;
    rt::String<4> TIPO_NOM;
    rt::String<4> CLASE_NOM;
    rt::String<20> NROCONTRATO;
    rt::Date FECHA_INICIO_DATE;
    rt::Time FECHA_INICIO_TIME;  // hours and minutes
    rt::Date FECHA_FINAL_DATE;
    rt::Time FECHA_FINAL_TIME;
};

// One concept of a grouping (a CAD row).
struct QcadEntry {
    rt::String<4> AGRUPACION;
    rt::String<4> CONCEPTO;
    rt::String<1> SIGNO;
    double PORCENT = 0;
};

// One payroll period (a CPR row).
struct QcprEntry {
    rt::String<4> TIPO_NOM;
    rt::String<4> CLASE_NOM;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PERIODO;
    rt::Date F_INI;
    rt::Date F_FIN;
    rt::String<1> TIPOPERIODO;
    rt::String<2> MES_CONTABLE;
};

// The year of the marker entry of an accumulation cache loaded empty.
inline constexpr const char* kEmptyAccumulationsMarker = "XXXX";
