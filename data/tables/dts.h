// DTS: the codes of each structure dimension. The company-type attributes (logo, NIT,
// company name, paths, database settings) serve the dimension that stands for companies;
// the two analytic-dimension fields hold the dimension of an outside general ledger.
#pragma once

#include "runtime/table.h"

class DtsTable : public rt::Table {
  public:
    rt::CString<21> INDICE;
    rt::CString<21> CODIGO;
    rt::CString<151> DESCRIPCION;
    rt::CString<31> SUBCUENTA;
    rt::CString<31> AATRXDIMID;
    rt::CString<31> AATRXDIMIDCODEID;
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
    const rt::Key* DTSLLAVE = nullptr;  // INDICE, CODIGO
    DtsTable();
};
extern thread_local DtsTable DTS;
