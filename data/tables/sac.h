// SAC: the account balances, one row per company, year, month, account and index values.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class SacTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<51> CNSSAC;  // identifier of the row
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<21> UBICACION;
    rt::CString<31> CUENTA;
    rt::CString<21> IDTERCERO;
    rt::CString<21> CCOSTO;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;
    rt::CString<21> PROYECTO;
    double SALDOINICIAL = 0;  // opening balance of the month
    double DEBITOS = 0;
    double CREDITOS = 0;
    // Fields added later go here, after the ones above (and the same order in sac.cpp).
    const rt::Key* SACLLAVE =
        nullptr;  // COMPANIA, ANO, MES, CUENTA, UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO,
                  // SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, PROYECTO
    const rt::Key* SACLLAVE0 = nullptr;  // CNSSAC
    SacTable();
};
extern thread_local SacTable SAC;
