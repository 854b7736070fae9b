// The working records of a posting: the voucher lines and headers being assembled (the
// layouts of MCH and MCP, the payment-order lines with their order, invoice and index
// list), and the structure groups handed to the balances.
#pragma once

#include "data/tables/mch.h"
#include "data/tables/mcp.h"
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
