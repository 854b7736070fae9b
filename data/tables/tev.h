// TEV: the novelty batches, one per payroll period and batch code, with the totals of the
// novelties sent in it.
#pragma once

#include "runtime/table.h"

class TevTable : public rt::Table {
  public:
    rt::CString<5> TIPO_NOM;   // payroll type
    rt::CString<5> CLASE_NOM;  // payroll class
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<3> ENVIO;  // batch code
    double T_HORAS = 0;    // hours of the batch's novelties
    double T_VALORES = 0;  // value of the batch's novelties (14 digits, 2 decimals)
    double NUMERO = 0;     // how many novelties the batch holds
    rt::CString<2> ESTADO;
    rt::CString<31> USUARIO;
    rt::DateTime FECHA;
    // Fields added later go here, after the ones above (and the same order in tev.cpp).
    const rt::Key* TEVLLAVE = nullptr;  // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO
    TevTable();
};
extern thread_local TevTable TEV;
