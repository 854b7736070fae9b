// NOM: the payroll of a type and class (bank, calendar, currency, employer data).
#pragma once

#include "runtime/table.h"

class NomTable : public rt::Table {
  public:
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<31> DESCRIPCION;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<16> CUENTA;
    rt::CString<3> TRANSACCION;
    rt::CString<2> CALENDARIO;  // "C": commercial months of 30 days
    double TOPE_MIN_CHQ = 0;
    rt::CString<2> CPT_NOM;
    rt::CString<2> APL_AJU;
    rt::CString<6> PLT_SLR;
    rt::CString<2> ROT_OFC;
    rt::CString<2> ROT_CCO;
    rt::CString<21> CDGCIA;
    rt::CString<6> PLTBAS;
    rt::CString<4> MND_PATRON;  // the employer's currency
    rt::CString<2> REDONDEO;
    std::int16_t OTRAMND = 0;
    rt::CString<2> TIPOTASA;
    rt::CString<255> LOGO;
    rt::CString<21> NIT;
    rt::CString<101> RAZON_SOCIAL;
    std::int32_t IND_DIAS = 0;
    // Fields added later go here, after the ones above (and the same order in nom.cpp).
    const rt::Key* NOMLLAVE = nullptr;  // TIPO_NOM, CLASE_NOM
    NomTable();
};
extern thread_local NomTable NOM;
