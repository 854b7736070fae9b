/*
 * Binds the columns and key of RFP and registers the per-thread record.
 */
#include "data/tables/rfp.h"

#include "data/schema.h"

RfpTable::RfpTable() : rt::Table("RFP") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("TIPO", TIPO);
    bind("NRO_REF", NRO_REF);
    bind("NOMBRE", NOMBRE);
    bind("CARGO", CARGO);
    bind("EMPRESA", EMPRESA);
    bind("TELEFONO1", TELEFONO1);
    bind("TELEFONO2", TELEFONO2);
    bind("PARENTESCO", PARENTESCO);
    // TIPO is not in the key, so a personal and a professional reference of one person cannot
    // share a NRO_REF.
    RFPLLAVE = add_key("RFPLLAVE", {"DOCTO_IDENT", "NRO_REF"}, true);
}

thread_local RfpTable RFP;
namespace {
const bool registered_rfp = data::register_table([]() -> rt::Table& { return RFP; });
}
