// MBCD: the lines of a bank movement: its accounting lines and the bank's own line.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MbcdTable : public rt::Table {
  public:
    rt::CString<41> CNSMBC;
    rt::CString<5> ITEM;       // "0001"...
    rt::CString<31> CONCEPTO;  // account or bank concept
    double VALOR = 0;
    rt::CString<3> DB_CR;
    rt::CString<21> DOCUMENTO;
    rt::CString<21> UBICACION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCCIA;
    rt::CString<21> CCOSTO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PROYECTO;
    rt::CString<2> TP_APLICACION;
    rt::CString<2> CXP_CXC;  // "1" on the bank's own line
    double BASE = 0;
    double TASA = 0;
    rt::CString<5> CPTORETEN;
    rt::CString<21> IDTERCERO;
    rt::CString<256> DETALLE;
    rt::CString<41> MCPCNS;
    std::int16_t IND_MANUAL = 0;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<21> REFERENCIA1;
    rt::CString<21> REFERENCIA2;
    rt::CString<6> IDSEDE;
    std::int32_t CNSEMPZ = 0;
    // Fields added later go here, after the ones above (and the same order in mbcd.cpp).
    const rt::Key* MBCDLLAVE = nullptr;  // CNSMBC, ITEM
    MbcdTable();
};
extern thread_local MbcdTable MBCD;
