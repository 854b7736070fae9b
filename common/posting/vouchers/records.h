// The working records of a posting: the voucher lines and headers being assembled (the
// layouts of MCH and MCP, the payment-order lines with their order, invoice and index
// list), and the structure groups handed to the balances.
#pragma once

#include <cstdint>

#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "runtime/dates.h"
#include "runtime/text.h"

// One voucher line being assembled.
struct QmchEntry : MchRecord {
    rt::CString<41> CNSCIG;   // the payment order the line comes from
    rt::CString<41> CNSFCT;   // and its invoice
    rt::String<255> INDICES;  // the account's index list ("%CCOSTO%TERCERO...")
};

// One voucher header being assembled, looked up by company and MCPCNS.
struct QmcpEntry : McpRecord {};

// The old line of a changed voucher line, as the balances take it (mode 2).
struct PctGroup {
    rt::CString<31> CUENTA_ORG;
    rt::CString<21> UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION,
        SUCURSAL, PROYECTO;
    double VALOR = 0;
    rt::CString<3> TIPO;  // "DB" or other
};

// The structure group the payment-order and bank-movement postings keep beside a line; they
// hand it cleared to the balances, which read it as a PctGroup.
struct PctoGroup {
    rt::CString<31> CUENTA_ORG;
    rt::CString<21> UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION,
        SUCURSAL;
    double VALOR = 0;
    rt::CString<3> NTZ;
    rt::CString<21> BANCO, PROYECTO;
    rt::CString<5> BANCO_G;
    rt::CString<21> SUCURSAL_G, CTA_BCO_G, N_CHEQUE;
    // The same line as the balances read it.
    PctGroup as_pct() const;
};

// DTO of a payment-order posting and of a bank movement made for it: how the disbursement
// and voucher numbers are drawn, what the posting hands back, and the paying account.
struct DtoPostingGroup {
    std::uint8_t GEN_EGRESO = 0;  // disbursement-number mode
    std::uint8_t EGRESO_BCO = 0;  // 1: the voucher type of the bank account
    std::uint8_t DETALLE = 0;     // 1: line detail by third party
    rt::CString<21> N_CBTE;       // out: the disbursement number
    rt::CString<21> N_CHEQUE;     // out: the cheque or transfer number
    rt::CString<21> BANCO, SUCURSAL, CTA_BCO;
    rt::CString<41> TABLACNS;  // the payment record CHQT:CNSCHQT, as text
    rt::CString<2> EGRESOBCO;  // "C" cheque, "T" transfer
};

// One payment order of a posting.
struct OrderEntry {
    rt::CString<41> CNSCIG;
};

// DTO of the posting of a financial note: the run mode ("M" interactive, "N" the voucher
// type from the posting parameters), and the voucher type and number handed back.
struct DtoNoteGroup {
    rt::CString<2> TIPO;
    std::uint8_t CONT_TIPO = 0;  // carried through unchanged
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    std::uint8_t ERROR = 0;  // out: 0 posted, 1 failed
};

// DTO of the posting of an invoice: the run mode ("M" interactive, with the follow-up of its
// payment orders; "N" the voucher type from the posting parameters), the switches, and the
// voucher type and number handed back.
struct DtoInvoiceGroup {
    rt::CString<2> TIPO;
    std::uint8_t CONT_TIPO = 0;  // 1: the voucher type of the commitment type (CFTP)
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    std::uint8_t POL_CONTABLE = 0;  // 1: the accounts by the accounting policy
    std::uint8_t ERROR = 0;         // out: 0 posted, 1 failed
    std::uint8_t IND_GLOBAL = 0;    // 1: part of a larger run; the earlier voucher stays
};

// DTO of the posting of a deferred charge's instalment: the same switches as an invoice's
// ("N" the voucher type of the deferred-charge parameters; POL_CONTABLE 1 each item's account
// by its concept's policy; IND_GLOBAL 1 inside the caller's unit).
using DtoDeferredGroup = DtoInvoiceGroup;

// One month of a deferred charge's amortisation (QDIAS): the first row in gives the charge's
// calendar ("C" commercial, 30-day months; any other value the real calendar), its dates and
// its number of instalments.
struct QdiasDfrEntry {
    rt::CString<2> TIPO_CAL;
    rt::Date F_INICIAL{}, F_FINAL{}, FECHA{};
    std::int32_t AMORTIZA = 0;    // instalments
    std::int32_t NDIAS = 0;       // days of the month
    std::int32_t TOTAL_DIAS = 0;  // days of all months
};
