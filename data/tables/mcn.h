// MCN: the accounting movement of the payroll: one row per account line a posting writes,
// with its accounting and payroll periods, voucher, account, side, amount, third party and
// structure. The field order is the one every writer and reader of the movement relies on.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class McnTable : public rt::Table {
  public:
    std::int32_t CNSMCN = 0;  // surrogate key, given on insert
    rt::CString<21> COMPANIA;
    rt::CString<21> COMPROBANTE;  // voucher
    rt::CString<21> DOCUMENTO;
    rt::CString<31> COD_CONTABLE;  // ledger account
    rt::Date F_TRANS;              // transaction date
    rt::CString<256> DESCRIPCION;
    rt::CString<256> DOCTO_REF;  // identifies the posting of a payroll
    rt::CString<21> IDTERCERO;   // third party code
    rt::CString<21> NIT;         // third party's identification
    rt::CString<17> N_FACTURA;
    rt::CString<17> O_COMPRA;
    rt::CString<17> RMR;
    double VALOR = 0;     // amount, never signed by side
    rt::CString<3> TIPO;  // side: "DB" or "CR"
    rt::CString<5> ANO;   // accounting year
    rt::CString<3> MES;   // accounting month
    rt::CString<3> DIA;
    rt::CString<5> ANO_N;      // payroll year
    rt::CString<3> MES_N;      // payroll month
    rt::CString<7> PERIODO_N;  // payroll period
    rt::CString<21> CCOSTO;    // cost centre
    rt::CString<2> ESTADO;
    rt::CString<17> COD_FISCAL;
    rt::CString<21> UBICACION;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    rt::CString<5> BANCO_G;
    rt::CString<21> SUCURSAL_G;
    rt::CString<21> CTA_BCO_G;
    rt::CString<17> N_CHEQUE;
    rt::CString<2> TIPO_PPR;  // kind of posting: "N" payroll, "P", "V"
    rt::CString<5> CODIGO_PPR;
    rt::CString<3> GRUPO_PPR;
    rt::CString<5> AGRUPA_TRAPR;
    rt::CString<21> DPTO;
    rt::CString<21> AREA;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> PROYECTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;  // branch of the company
    rt::CString<17> NRO_MAQUINA;
    rt::CString<3> ACTIVACION;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    double BASE = 0;
    double FACTOR = 0;
    rt::CString<21> CCO_EQV;  // the ledger's equivalent cost centre
    rt::CString<17> MCPCNS;
    rt::CString<4> MONEDA;
    double TASA = 0;  // exchange rate, or distribution percentage
    double VLROTRAMND = 0;
    double HORAS = 0;
    rt::CString<21> OFICIO;
    rt::CString<17> FORMAPAGO;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> CLASE_EMP;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<5> TIPOTERCERO;
    rt::CString<5> CDG_CCF;  // compensation fund
    rt::CString<21> NIVEL;
    rt::CString<6> IDSEDE;
    rt::CString<31> CNSPUC;
    rt::CString<21> CPTORET;
    rt::CString<2> IND_APLICA;
    rt::CString<5> TP_CONTR;
    rt::CString<13> N_PRESTAMO;
    rt::CString<21> REMISION;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    double NDIAS = 0;
    std::int32_t CNSEMPZ = 0;
    rt::CString<41> CNSEMPP;  // the employee's name
    double VALOR_CREE = 0;
    double BASICO = 0;
    double DEVENGADO = 0;
    std::int32_t CNSPPR = 0;
    rt::CString<41> NROINTERNOMLQ;
    rt::CString<41> CNSFCT;
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    rt::CString<2> IND_SUST_P;
    rt::DateTime FCH_CREA;  // creation date and time
    rt::DateTime FCH_MDF;   // last change
    rt::CString<31> USUARIO;
    std::int32_t CNSCAT = 0;
    rt::CString<4> TIPO_PLANILLA;
    std::int32_t CNSVORN = 0;  // the web-host run that wrote the line
    rt::CString<22> ORIGEN;
    rt::CString<2> IND_TERCERO;
    rt::CString<16> IND_CCO;
    std::int32_t CNSCCU = 0;
    // Fields added later go here, after the ones above (and the same order in mcn.cpp).
    const rt::Key* MCNLLAVE0 = nullptr;  // CNSMCN
    const rt::Key* MCNLLAVE = nullptr;   // COMPROBANTE, ANO, MES (not unique)
    McnTable();
};
extern thread_local McnTable MCN;
