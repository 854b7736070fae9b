// CHQT: the payment records: one payment the company owes to a person (payroll, settlement,
// garnishment, payment order or bank movement), authorised, paid and posted later.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ChqtTable : public rt::Table {
  public:
    std::int32_t CNSCHQT = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<5> BANCO_G;  // the company's paying account
    rt::CString<21> SUCURSAL_G;
    rt::CString<21> CTA_BCO_G;
    rt::CString<21> EMPLEADO;
    rt::CString<5> BANCO;  // the beneficiary's account
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<2> TIPO_CTA;
    rt::CString<9> N_ORDEN;
    double VALOR = 0;
    rt::CString<2> ESTADO;  // blank new, "1" authorised, "2" not to be paid
    rt::CString<17> FORMAPAGO;
    rt::CString<21> IDTERCERO;
    rt::CString<4> MONEDA;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> AREA;
    rt::CString<21> OFICIO;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<5> CDG_CCF;
    rt::CString<21> UBICACION;
    rt::CString<21> NIVEL;
    rt::CString<21> SECCION;
    rt::CString<21> SUC_CIA;
    rt::CString<21> CLASE_EMP;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::CString<21> PRODUCTO;
    rt::CString<5> TP_CONTR;
    rt::Date FCH_TRANS_DATE{};
    rt::Time FCH_TRANS_TIME{};
    rt::CString<21> COMPANIA;
    rt::CString<2> FUENTE;  // "N", "D", "E", "F", "B"
    rt::CString<2> TIPO_PAGO;
    rt::CString<41> CNSMBC;
    rt::CString<41> CNSCIG;
    rt::CString<9> N_CHEQUE;
    rt::CString<17> FORMAPAGO_REAL;
    rt::CString<21> CDGACH;    // interbank code
    rt::CString<21> NROTRANS;  // transfer batch
    rt::Date FCH_CREA_DATE{};
    rt::Time FCH_CREA_TIME{};
    rt::CString<31> USUARIO;
    rt::Date FCH_AUTORIZA_DATE{};
    rt::Time FCH_AUTORIZA_TIME{};
    rt::CString<31> USR_AUTORIZA;
    rt::CString<41> RUTA;
    std::int32_t CNSTABLA = 0;  // the settlement paid
    rt::CString<21> N_TRANS;
    rt::CString<21> NROCONTRATO;
    // Fields added later go here, after the ones above (and the same order in chqt.cpp).
    const rt::Key* CHQTLLAVE = nullptr;     // CNSCHQT
    const rt::Key* CHQTPERIODO = nullptr;   // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO
    const rt::Key* CHQTCNSTABLA = nullptr;  // CNSTABLA
    const rt::Key* CHQTCNSCIG = nullptr;    // CNSCIG
    ChqtTable();
};
extern thread_local ChqtTable CHQT;
