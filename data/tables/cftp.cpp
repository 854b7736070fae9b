/*
 * Binds the commitment types and their invoice numbering data, and registers the table.
 */
#include "data/tables/cftp.h"

#include "data/schema.h"

CftpTable::CftpTable() : rt::Table("CFTP") {
    bind("CLASE", CLASE);
    bind("TIPO", TIPO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("COMPROBANTE", COMPROBANTE);
    bind("NUMERACION", NUMERACION);
    bind("PREFIJO", PREFIJO);
    // TIPO is unique only within its CLASE, so a lookup needs both.
    CFTPLLAVE = add_key("CFTPLLAVE", {"CLASE", "TIPO"}, true);
}

thread_local CftpTable CFTP;
namespace {
const bool registered_cftp = data::register_table([]() -> rt::Table& { return CFTP; });
}
