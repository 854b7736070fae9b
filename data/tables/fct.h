// FCT: the invoices (commitments) of the company, as far as the treasury reads them.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FctTable : public rt::Table {
  public:
    rt::CString<41> CNSFCT;
    rt::CString<4> MONEDA;
    rt::CString<21> COMPANIA;
    rt::CString<17> N_FACTURA;  // the supplier's invoice number
    rt::CString<2> CLASE;       // "P" payables, otherwise receivables
    rt::CString<21> IDTERCERO;
    rt::Date FECHA{};
    double VALOR = 0;
    double VR_FACTURA = 0;        // the invoice value and its total after withholdings and notes
    double VR_TOTAL = 0;          // also a payable's total
    double ACUM_PAG = 0;          // paid so far by payment orders
    rt::CString<256> IDAFILIADO;  // batch identity of the export that wrote the payable
    rt::CString<21> EMPLEADO;     // voucher key of that export
    rt::Date F_FACTURA{};         // invoice date
    rt::CString<21> TIPO;         // commitment type (CFTP)
    rt::CString<5> ANO;           // the invoice's accounting period
    rt::CString<3> MES;
    rt::CString<21> COMPROBANTEI, DOCUMENTOI;  // the voucher of its posting
    rt::CString<2> EST_CONTAB;                 // "C" posted
    rt::CString<5> ANOCNT;                     // the period it was posted in
    rt::CString<3> MESCNT;
    rt::CString<2> MNJ_CONVENIO;  // the agreement: handling flag, agreement, concept
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    // Written by the native export's payables: the due date, the payment term (code, days
    // and the spacing of its instalments), the third party's type, the payroll voucher of
    // the lines, the accounting policy's text, the calendar kind, the status, the user and
    // group, the invoice's year, month and day, the manual flag, the kind ("NOTACREDITO"
    // for a credit note), the period and the payables batch number.
    rt::Date F_VENCE{};
    rt::CString<17> TRANSACCION;
    std::int32_t PLAZO = 0;
    std::int32_t PERIODICIDAD = 0;
    rt::CString<21> TIPOTER;
    rt::CString<21> CBTE_ORIGEN;
    rt::CString<21> POLITICA;
    rt::CString<2> TIPO_CAL;
    rt::CString<2> ESTADO;
    rt::CString<31> USUARIO;
    rt::CString<31> GRUPO;
    rt::CString<5> ANO_FAC;
    rt::CString<3> MES_FAC;
    rt::CString<3> DIA_FAC;
    rt::CString<2> IDMANUAL;
    rt::CString<21> COMPROBANTE;
    rt::CString<255> PERIODO;
    rt::CString<12001> DETALLE;
    // Fields added later go here, after the ones above (and the same order in fct.cpp).
    // Written by the invoices made from module entries: the balance still to pay, the
    // seller and collector, and the purchase receipt's references.
    double SALDO = 0;
    rt::CString<21> VENDEDOR, COBRADOR;
    rt::CString<17> REFERENCIA1, REFERENCIA2;
    // Two amounts a payable carries for its ledger batch: their sum on the first payable
    // of an export is the batch's opening total.
    double VR_LOTE_1 = 0, VR_LOTE_2 = 0;
    const rt::Key* FCTLLAVE0 = nullptr;  // CNSFCT
    const rt::Key* FCTLLAVE = nullptr;   // COMPANIA, IDTERCERO, N_FACTURA (not unique)
    FctTable();
};
extern thread_local FctTable FCT;
