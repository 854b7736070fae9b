// ACU: accumulated payroll values per employee, period and concept, in the payroll's
// currency and in the other currency.
#pragma once

#include "runtime/table.h"

class AcuTable : public rt::Table {
  public:
    std::int32_t CNSACU = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    double CANTIDAD = 0;
    double HORAS = 0;
    double VALOR = 0;
    double CANTIDADMND = 0;  // the same three in the other currency
    double HORASMND = 0;
    double VALORMND = 0;
    rt::CString<21> NROCONTRATO;
    rt::DateTime FECHA_INICIO;  // start and end stamps of the accumulated novelty
    rt::DateTime FECHA_FINAL;
    rt::Date& FECHA_INICIO_DATE = FECHA_INICIO.date;
    rt::Time& FECHA_INICIO_TIME = FECHA_INICIO.time;
    rt::Date& FECHA_FINAL_DATE = FECHA_FINAL.date;
    rt::Time& FECHA_FINAL_TIME = FECHA_FINAL.time;
    double HRS_DIA = 0;  // hours per day
    rt::CString<21> DIVISION;
    // Fields added later go here, after the ones above (and the same order in acu.cpp).
    rt::Date F_P;                        // date of the accumulation (the averages select by it)
    rt::CString<21> SUCURSALAMA;         // the self-assessment branch of the accumulation
    const rt::Key* ACULLAVE0 = nullptr;  // CNSACU
    const rt::Key* ACULLAVE = nullptr;   // EMPLEADO, CONCEPTO, ANO, MES, PERIODO
    AcuTable();
};
extern thread_local AcuTable ACU;
