/*
 * Ties the criteria columns to fields, keys them under their process and registers the table.
 */
#include "data/tables/csl.h"

#include "data/schema.h"

CslTable::CslTable() : rt::Table("CSL") {
    bind("NSPSL", NSPSL);
    bind("CRITERIO", CRITERIO);
    bind("TP_CRITERIO", TP_CRITERIO);
    bind("TOPE", TOPE);
    // The process leads, so its criteria sit together in the key, told apart by CRITERIO.
    CSLLLAVE = add_key("CSLLLAVE", {"NSPSL", "CRITERIO"}, true);
}

thread_local CslTable CSL;
namespace {
const bool registered_csl = data::register_table([]() -> rt::Table& { return CSL; });
}
