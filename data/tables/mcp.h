// MCP: the voucher headers of the accounting, one per voucher; McpRecord is its layout, which the
// working queues of a posting share.
#pragma once

#include <cstdint>

#include "runtime/table.h"

struct McpRecord {
    rt::CString<21> COMPANIA;
    rt::CString<41> MCPCNS;       // voucher key, carried by its lines
    rt::CString<21> COMPROBANTE;  // voucher type (CBT)
    rt::CString<21> DOCUMENTO;    // voucher number
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::Date FECHACTABLE{};  // accounting date
    double TOTALDEBITO = 0;
    double TOTALCREDITO = 0;
    std::int32_t NROASIENTOS = 0;  // number of lines
    rt::CString<21> REFERENCIA1;
    rt::CString<21> REFERENCIA2;
    double DEBITOSCTL = 0;
    double CREDITOSCTL = 0;
    std::int32_t ASIENTOSCTL = 0;
    rt::CString<31> USUARIO;
    rt::Date FECHA_MDF_DATE{};  // moment of posting
    rt::Time FECHA_MDF_TIME{};
    rt::CString<21> LOTE;  // batch name
    rt::CString<81> DETALLE;
    rt::CString<5> GRUPOUS;  // user group
    rt::CString<3> DIA;
    rt::CString<2> IND_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<12001> OBSERVACION;
    rt::CString<2> INDIMPRESO;
    rt::Date FCH_PRG_DATE{};
    rt::Time FCH_PRG_TIME{};
    std::int32_t CNSEMPZ = 0;
    rt::CString<5> ANO_CAUS;
    rt::CString<3> MES_CAUS;
    rt::CString<9> TABLA;
    rt::CString<41> CNSTABLA;
    rt::CString<41> ESTRUCTURA;
    rt::CString<17> LIBRO;
};

class McpTable : public rt::Table, public McpRecord {
  public:
    // Fields added later go in McpRecord, after the ones above (and the same order in mcp.cpp).
    const rt::Key* MCPLLAVE = nullptr;  // COMPANIA, MCPCNS
    McpTable();
};
extern thread_local McpTable MCP;
