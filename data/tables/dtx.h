// DTX: the codes of the structure dimensions that are kept per company (DTR.IND_CIA not
// 0); the fields of DTS with the company after the code, without the outside ledger's
// analytic dimension.
#pragma once

#include "runtime/table.h"

class DtxTable : public rt::Table {
  public:
    rt::CString<21> INDICE;
    rt::CString<21> CODIGO;
    rt::CString<21> COMPANIA;
    rt::CString<151> DESCRIPCION;
    rt::CString<31> SUBCUENTA;
    rt::CString<255> LOGO;
    rt::CString<21> NIT;
    rt::CString<101> RAZON_SOCIAL;
    rt::CString<255> MENSAGE;
    rt::CString<61> PATH;
    rt::CString<61> PATHDLL;
    rt::CString<256> PATHHIS;
    rt::CString<256> PATHAYUDA;
    rt::CString<21> CIAUSR;
    rt::CString<101> MOTOR;
    rt::CString<101> SERVIDOR;
    rt::CString<101> BASEDATOS;
    rt::CString<3> DRIVERPEGAR;
    rt::DateTime FCH_VINI;  // validity start
    rt::DateTime FCH_VFIN;  // validity end
    rt::CString<2> ESTADO;
    rt::CString<21> CODIGO_EQV;
    rt::CString<31> COD_CONTABLE;
    rt::CString<31> GRUPO_CONTABLE;
    rt::CString<31> SUBGRUPO_CONTABLE;
    double FACTOR = 0;
    rt::CString<2> IND_CIUDAD;
    const rt::Key* DTXLLAVE = nullptr;  // COMPANIA, INDICE, CODIGO
    DtxTable();
};
extern thread_local DtxTable DTX;
