// CIGD: the items of a payment order: one per invoice or note paid, with its payment form,
// bank account and the bank movement made for it.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CigdTable : public rt::Table {
  public:
    rt::CString<41> CNSCIG;
    rt::CString<41> CNSFCT;
    rt::CString<17> N_FACTURA;
    rt::CString<17> FORMAPAGO;
    rt::CString<5> CAJA;
    rt::CString<13> COBRADOR;
    rt::CString<13> VENDEDOR;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<17> N_CHEQUE;
    rt::Date F_CHEQUE{};
    std::int16_t NCUOTAS = 0;
    std::int32_t PLAZO = 0;
    std::int32_t AMORTIZACION = 0;
    double VALOR = 0;
    rt::CString<5> BANCOT;
    rt::CString<21> SUCURSALT;
    rt::CString<21> CTA_BCOT;
    rt::CString<41> MCPCNS;
    rt::CString<41> NROASIENTO;
    rt::CString<2> ESTADO;
    rt::CString<11> TABLA;
    rt::CString<41> TABLACNS;
    rt::CString<41> NDCCNS;
    rt::CString<17> N_NOTA;
    rt::CString<3> DB_CR;
    rt::CString<41> CNSCIGT;
    double SALDO_FCT = 0;
    double SALDO_NDC = 0;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<21> REFERENCIA1;
    rt::CString<21> REFERENCIA2;
    rt::CString<21> DOCUMENTOEQ;
    rt::CString<41> LOTE_SUMINISTRO;
    rt::Date FECHAREF{};
    rt::CString<21> REMISION;
    rt::CString<13> N_PRESTAMO;
    rt::Date FCH_PRG_DATE{};
    rt::Time FCH_PRG_TIME{};
    rt::Date F_O_EGRESO_DATE{};
    rt::Time F_O_EGRESO_TIME{};
    rt::CString<30> ELABORO_O_EGRESO;
    rt::Date F_A_ORDENDEPAGO_DATE{};
    rt::Time F_A_ORDENDEPAGO_TIME{};
    rt::CString<30> A_ORDENDEPAGO;
    rt::Date FCH_PAGO_DATE{};
    rt::Time FCH_PAGO_TIME{};
    rt::CString<30> ELABORO_PAGO;
    std::int32_t CNSEMPZ = 0;
    // Fields added later go here, after the ones above (and the same order in cigd.cpp).
    const rt::Key* CIGDLLAVE = nullptr;  // CNSCIG, CNSFCT
    CigdTable();
};
extern thread_local CigdTable CIGD;
