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
    // Fields added later go here, after the ones above (and the same order in fct.cpp).
    const rt::Key* FCTLLAVE0 = nullptr;  // CNSFCT
    FctTable();
};
extern thread_local FctTable FCT;
