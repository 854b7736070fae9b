// MUA: the lines of the integrated contribution return: here the fields the accounting
// lookups read (the line's id, employee, compensation fund and structure); the return's
// generation adds the rest.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MuaTable : public rt::Table {
  public:
    std::int32_t CNSMUA = 0;  // surrogate id
    rt::CString<21> EMPLEADO;
    rt::CString<5> CDG_CCF;  // the compensation fund of the line
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> SECCION;
    rt::CString<21> UBICACION;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::CString<21> OFICIO;
    rt::CString<21> SUC_CIA;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> CLASE_EMP;
    rt::CString<5> TP_CONTR;
    rt::CString<21> PRODUCTO;
    // Fields added later go here, after the ones above (and the same order in mua.cpp).
    const rt::Key* MUALLAVE0 = nullptr;  // CNSMUA
    MuaTable();
};
extern thread_local MuaTable MUA;
