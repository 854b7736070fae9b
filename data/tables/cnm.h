// CNM: the parameters of each payroll class (vacation, bonus and seniority rules).
#pragma once

#include "runtime/table.h"

class CnmTable : public rt::Table {
  public:
    rt::CString<5> CLASE_NOM;
    rt::CString<31> DESCRIPCION;
    double DIAS_VAC = 0;         // vacation days
    double PRIM_VAC = 0;         // vacation bonus
    rt::CString<2> TP_PRIM;      // bonus type
    double DIAS_P_SERV = 0;      // service-bonus days
    rt::CString<2> TIPO_P_SERV;  // service-bonus type
    rt::CString<3> CLASE_ANTG;   // class of the seniority table
    rt::CString<2> BAS_PEN_V;
    std::int16_t N_PER = 0;
    rt::CString<2> TP_PRGVAC;
    rt::CString<5> APARTIR;
    // Fields added later go here, after the ones above (and the same order in cnm.cpp).
    const rt::Key* CNMLLAVE = nullptr;  // CLASE_NOM
    CnmTable();
};
extern thread_local CnmTable CNM;
