/*
 * Binds the voucher header fields inherited from McpRecord and registers the table. A header and
 * its MCH lines meet through COMPANIA and MCPCNS, so both tables must be given the same text in
 * these two columns.
 */
#include "data/tables/mcp.h"

#include "data/schema.h"

McpTable::McpTable() : rt::Table("MCP") {
    bind("COMPANIA", COMPANIA);
    bind("MCPCNS", MCPCNS);
    bind("COMPROBANTE", COMPROBANTE);
    bind("DOCUMENTO", DOCUMENTO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("FECHACTABLE", FECHACTABLE);
    bind("TOTALDEBITO", TOTALDEBITO);
    bind("TOTALCREDITO", TOTALCREDITO);
    // A count, unlike NROASIENTO in MCH, which is text naming one line.
    bind("NROASIENTOS", NROASIENTOS);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("DEBITOSCTL", DEBITOSCTL);
    bind("CREDITOSCTL", CREDITOSCTL);
    bind("ASIENTOSCTL", ASIENTOSCTL);
    bind("USUARIO", USUARIO);
    bind("FECHA_MDF_DATE", FECHA_MDF_DATE);
    bind("FECHA_MDF_TIME", FECHA_MDF_TIME);
    bind("LOTE", LOTE);
    bind("DETALLE", DETALLE);
    bind("GRUPOUS", GRUPOUS);
    bind("DIA", DIA);
    bind("IND_CONVENIO", IND_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("OBSERVACION", OBSERVACION);
    bind("INDIMPRESO", INDIMPRESO);
    bind("FCH_PRG_DATE", FCH_PRG_DATE);
    bind("FCH_PRG_TIME", FCH_PRG_TIME);
    bind("CNSEMPZ", CNSEMPZ);
    bind("ANO_CAUS", ANO_CAUS);
    bind("MES_CAUS", MES_CAUS);
    bind("TABLA", TABLA);
    bind("CNSTABLA", CNSTABLA);
    bind("ESTRUCTURA", ESTRUCTURA);
    bind("LIBRO", LIBRO);
    // The company is part of the key: the same MCPCNS may stand once in each of two companies.
    MCPLLAVE = add_key("MCPLLAVE", {"COMPANIA", "MCPCNS"}, true);
}

thread_local McpTable MCP;
namespace {
const bool registered_mcp = data::register_table([]() -> rt::Table& { return MCP; });
}
