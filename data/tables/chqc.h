// CHQC: the cheque batches: number, date, amount and source of a batch of payments, and the
// transaction number and route that gather its payments.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ChqcTable : public rt::Table {
  public:
    std::int32_t CNSCHQC = 0;
    rt::Date FECHA{};
    double VALOR = 0;
    rt::CString<2> FUENTE;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<17> FORMAPAGO;
    rt::CString<2> ESTADO;
    rt::CString<31> USUARIO;
    rt::CString<21> NROTRANS;  // the transaction number its payments carry (CHQT.NROTRANS)
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> DIA;
    rt::CString<4> MONEDA;
    rt::CString<41> RUTA;  // the route its payments carry (CHQT.RUTA)
    // Fields added later go here, after the ones above (and the same order in chqc.cpp).
    const rt::Key* CHQCLLAVE0 = nullptr;  // CNSCHQC
    ChqcTable();
};
extern thread_local ChqcTable CHQC;
