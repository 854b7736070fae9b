// MCH: the voucher lines of the accounting; MchRecord is its layout, which the working queues of a
// posting share.
#pragma once

#include <cstdint>

#include "runtime/table.h"

struct MchRecord {
    rt::CString<21> COMPANIA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<21> UBICACION;
    rt::CString<41> MCPCNS;  // voucher key of the header
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    rt::CString<41> NROASIENTO;  // line identifier
    rt::Date FECHACTABLE{};
    rt::CString<31> CUENTA;
    rt::CString<21> IDTERCERO;
    rt::CString<61> DETALLE;
    double VALOR = 0;  // never negative: the side is TIPO
    double CANTIDAD = 0;
    rt::CString<3> TIPO;  // "DB" debit, anything else credit
    rt::CString<4> MONEDA;
    double TASA = 0;
    double VALOROTRO = 0;
    double VALORBASE = 0;
    double PORCENTAJE = 0;
    rt::CString<5> CPTORETEN;
    rt::CString<21> REFERENCIA2;
    rt::CString<21> REFERENCIA1;
    rt::CString<21> CCOSTO;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;
    rt::CString<5> BANCO_G;
    rt::CString<21> SUCURSAL_G;
    rt::CString<21> CTA_BCO_G;
    rt::CString<21> N_CHEQUE;
    rt::CString<31> USUARIO;
    rt::Date FECHA_MDF_DATE{};
    rt::Time FECHA_MDF_TIME{};
    rt::CString<21> PROGRAMA;
    rt::CString<131> AUXILIAR;
    rt::CString<9> TABLA;
    rt::CString<41> CNSTABLA;
    rt::CString<21> PROYECTO;
    rt::CString<21> NIVEL;
    rt::CString<6> IDSEDE;
    rt::CString<31> CNSPUC;
    rt::CString<3> DIA;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    std::int16_t N_CUOTA = 0;
    rt::CString<2> IDMANUAL;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<41> LOTE_SUMINISTRO;
    rt::Date FCH_PRG_DATE{};
    rt::Time FCH_PRG_TIME{};
    rt::CString<21> REMISION;
    rt::CString<13> N_PRESTAMO;
    std::int32_t CNSEMPZ = 0;
    rt::CString<2> INDCPTORET;
    rt::CString<5> ANO_CAUS;
    rt::CString<3> MES_CAUS;
    rt::CString<21> DOCUMENTOEQ;
    rt::CString<17> LIBRO;
    rt::CString<31> IMPUTACION;
};

class MchTable : public rt::Table, public MchRecord {
  public:
    // Fields added later go in MchRecord, after the ones above (and the same order in mch.cpp).
    const rt::Key* MCHLLAVE = nullptr;   // COMPANIA, MCPCNS, NROASIENTO
    const rt::Key* MCHLLAVE1 = nullptr;  // COMPANIA, ANO, MES, CUENTA
    MchTable();
};
extern thread_local MchTable MCH;
