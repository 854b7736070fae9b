// MBC: the bank movements: one row per movement on one of the company's bank accounts,
// with its side, amount, beneficiary and source document.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MbcTable : public rt::Table {
  public:
    rt::CString<41> CNSMBC;  // movement number
    rt::CString<21> COMPANIA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<17> N_CHEQUE;      // cheque or transfer number
    rt::CString<31> CPTBCO;        // bank concept
    rt::CString<21> BENEFICIARIO;  // third party paid or paying
    rt::Date FECHA{};
    rt::CString<3> DB_CR;  // "CR" money out, "DB" money in
    double VALOR = 0;
    rt::CString<4> MONEDA;
    rt::CString<2> CONCILIADO;
    rt::CString<2> ESTADO_C;
    rt::CString<21> UBICACION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCCIA;
    rt::CString<21> CCOSTO;
    rt::CString<21> PRODUCTO;
    rt::CString<11> TABLA;     // kind of source document
    rt::CString<41> TABLACNS;  // number of the source document
    rt::CString<5> BANCOT;     // counterpart of a transfer
    rt::CString<21> SUCURSALT;
    rt::CString<21> CTA_BCOT;
    rt::CString<41> MCPCNS;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PROYECTO;
    rt::CString<2> ESTADO;  // "A" in an annulment
    rt::CString<2> IND_BENEF;
    rt::CString<101> NOM_BENEFICIARIO;
    rt::CString<12001> OBSERVACION;
    rt::CString<17> N_CBTE;  // disbursement or receipt voucher number
    rt::CString<5> ANOCNT;
    rt::CString<3> MESCNT;
    rt::CString<31> USUARIO;
    rt::CString<5> GRUPOUS;
    rt::CString<3> DIA;
    double TOTALDEBITO = 0;
    double TOTALCREDITO = 0;
    double CUOTA = 0;
    rt::CString<2> TP_APLICACION;
    double VR_GASTO = 0;
    rt::CString<17> FORMAPAGO;
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    rt::CString<2> IND_TASA;
    rt::CString<17> CPTCONC;
    std::int16_t IND_ANTICIPO = 0;
    double PAGO_ANTICIPO = 0;
    std::uint8_t OTRO_MOV = 0;
    rt::CString<2> IND_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<21> REFERENCIA1;
    rt::CString<21> REFERENCIA2;
    rt::CString<81> DETALLE;
    rt::CString<2> INDIMPRESO;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<6> IDSEDE;
    rt::CString<41> CNSMBCC;  // related movement
    // Fields added later go here, after the ones above (and the same order in mbc.cpp).
    const rt::Key* MBCLLAVE0 = nullptr;  // CNSMBC
    const rt::Key* MBCTABLA = nullptr;   // TABLA, TABLACNS
    MbcTable();
};
extern thread_local MbcTable MBC;
