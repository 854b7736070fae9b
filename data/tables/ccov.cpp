/*
 * Binds the agreement structure rows with an id key and an ordering key, and registers the table.
 */
#include "data/tables/ccov.h"

#include "data/schema.h"

CcovTable::CcovTable() : rt::Table("CCOV") {
    bind_identity("CNSCCOV", CNSCCOV);
    bind("CONVENIO", CONVENIO);
    bind("CODIGO", CODIGO);
    bind("INDICE", INDICE);
    bind("DATOINDICE", DATOINDICE);
    CCOVLLAVE0 = add_key("CCOVLLAVE0", {"CNSCCOV"}, true);
    // Unique, so no two rows of an agreement tie in the order.
    CCOVLLAVE = add_key("CCOVLLAVE", {"CONVENIO", "CODIGO"}, true);
}

thread_local CcovTable CCOV;
namespace {
const bool registered_ccov = data::register_table([]() -> rt::Table& { return CCOV; });
}
