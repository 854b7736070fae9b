// FPF: the payment forms: how a payment leaves the bank, the bank concept of its movements and
// the account the payments it generates are drawn on.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FpfTable : public rt::Table {
  public:
    rt::CString<17> FORMAPAGO;  // payment form code
    rt::CString<41> DESCRIPCION;
    rt::CString<3> NTZ;         // nature
    rt::CString<2> TIPORELBCO;  // kind of bank relation
    rt::CString<17> CPTBCO;     // bank concept of the movements it creates
    rt::CString<2> EGRESOBCO;   // "C" cheque, "T" transfer, "O" other
    rt::CString<2> IND_BCO;     // bank required
    rt::CString<2> IND_SUCURSAL;
    rt::CString<2> IND_CTA;
    rt::CString<2> IND_DOCTO;
    rt::CString<2> DISPONIBLE;
    rt::CString<5> BANCO_C;  // default bank
    rt::CString<21> SUCURSAL_C;
    rt::CString<21> CTA_BCO_C;
    double COMISION = 0;         // commission
    rt::CString<3> IND_CREDITO;  // "CO" on credit, "CH" cheque
    std::int32_t PLAZO = 0;      // term
    std::int32_t AMORTIZACION = 0;
    rt::CString<17> TRANSACCION;
    rt::CString<2> INDCONSG;  // "1": consignment
    rt::CString<2> INDIMPCT;  // print indicator
    rt::CString<6> FMTCBTE;
    rt::CString<6> FMTCHQ;
    std::int16_t PAGOPOS = 0;     // point-of-sale payment
    rt::CString<17> POLCONTABLE;  // accounting policy
    rt::CString<5> CLASE_PRE;     // budget class
    rt::CString<21> MODULO_;
    rt::CString<17> CPTCONC;  // reconciliation concept
    rt::CString<2> FUENTE;
    rt::CString<6> DLL_FMTO;       // format library
    rt::CString<2> REQ_BANCO;      // bank required
    rt::CString<2> MULTIPLESCTAS;  // several accounts
    rt::CString<2> SUMARIZAMULTC;  // summarise several accounts
    rt::CString<31> COD_CONTABLE;  // accounting account
    rt::CString<6> FMT_CHQ;
    rt::CString<6> POL_ACUM;
    rt::CString<2> TIPO_PAGO;    // payment type
    rt::CString<5> BANCO_G;      // bank the payment is drawn on
    rt::CString<21> SUCURSAL_G;  // its branch
    rt::CString<21> CTA_BCO_G;   // its account
    rt::CString<2> TIPO_PROCESO;
    rt::CString<2> FORM_PAG;
    rt::CString<6> FMTO_REMIS;   // remittance format
    std::int32_t CNS_FACES = 0;  // counter
    // Fields added later go here, after the ones above (and the same order in fpf.cpp).
    const rt::Key* FPFLLAVE = nullptr;  // FORMAPAGO
    FpfTable();
};
extern thread_local FpfTable FPF;
