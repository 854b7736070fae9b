// ECSE: the balance rows of the employees' accrued provisions: one row per employee,
// concept and accrual, in days and in value, with what the payroll postings paid from it
// (the paying payroll period and the days and value it took). Rows of state "A" are the
// advances a posting recorded where no accrual covered a payment.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EcseTable : public rt::Table {
  public:
    std::int32_t CNSECSE = 0;  // surrogate id
    rt::CString<21> EMPLEADO;
    rt::CString<5> ANO;  // the period of the row
    rt::CString<3> MES;
    rt::CString<3> PRD;
    rt::CString<5> CONCEPTO;
    rt::Date F_CONS;              // date of the accrual (the order the balances are used in)
    rt::CString<101> INDICE;      // the distribution index
    rt::CString<255> DATOINDICE;  // its value
    double PRDAPRACT = 0;         // days accrued
    double VLRAPRACT = 0;         // value accrued
    double PRDPAGACU = 0;         // days paid, accumulated
    double VLRPAGACU = 0;         // value paid, accumulated
    rt::CString<2> ESTADO;        // "A" an advance row
    rt::CString<21> DPTO, CCOSTO, SECCION, AREA, NIVEL, UBICACION, GRUPO, SUBGRUPO, PROYECTO,
        DIVISION, SUBDIVISION, SUCURSAL, REL_LABORAL, REL_SINDICAL, PRODUCTO, OFICIO, CLASE_EMP;
    rt::CString<5> CDG_CCF, TP_CONTR, TIPO_NOM, CLASE_NOM;
    rt::CString<5> ANO_PAG;  // the payroll period that paid from the row
    rt::CString<3> MES_PAG;
    rt::CString<3> PRD_PAG;
    double PRDPAG = 0;  // days paid from the row by that period's posting
    double VLRPAG = 0;  // value paid from the row by that period's posting
    // Fields added later go here, after the ones above (and the same order in ecse.cpp).
    const rt::Key* ECSELLAVE0 = nullptr;  // CNSECSE
    const rt::Key* ECSELLAVE = nullptr;   // EMPLEADO, CONCEPTO, F_CONS (not unique)
    EcseTable();
};
extern thread_local EcseTable ECSE;
