// DNOX: the shares of a distribution template (DNOM), several per template: the code a
// share goes to, its percentage and the structure it carries.
#pragma once

#include "runtime/table.h"

class DnoxTable : public rt::Table {
  public:
    std::int32_t NRO = 0;        // surrogate id
    rt::CString<21> CNSDNOM;     // the template
    rt::CString<21> CODIGODIST;  // the code the share goes to
    double PORCENTAJE = 0;       // percentage of the value
    rt::CString<5> TIPO_NOM, CLASE_NOM;
    rt::CString<21> REL_LABORAL, REL_SINDICAL, GRUPO, SUBGRUPO, AREA, OFICIO, DPTO, CCOSTO;
    rt::CString<5> CDG_CCF;
    rt::CString<21> UBICACION, NIVEL, SECCION, SUC_CIA, CLASE_EMP, DIVISION, SUBDIVISION, PROYECTO,
        PRODUCTO;
    rt::CString<5> TP_CONTR;
    // Fields added later go here, after the ones above (and the same order in dnox.cpp).
    rt::CString<2> SIGNO;
    rt::CString<2> MNJAGRUPACION;
    rt::CString<21> AGRUPACIONSUMA, AGRUPACIONDIST;
    rt::CString<21> CDGCIA;
    const rt::Key* DNOXLLAVE0 = nullptr;  // NRO
    const rt::Key* DNOXLLAVE = nullptr;   // CNSDNOM, CODIGODIST (not unique)
    DnoxTable();
};
extern thread_local DnoxTable DNOX;
