/*
 * Maps the accounting masters, found by the number the database gives them.
 */
#include "data/tables/cuma.h"

#include "data/schema.h"

CumaTable::CumaTable() : rt::Table("CUMA") {
    // Bound as an identity, so code that inserts a master does not choose its number.
    bind_identity("CNSCUMA", CNSCUMA);
    bind("COMPANIA", COMPANIA);
    bind("TEXTO", TEXTO);
    CUMALLAVE0 = add_key("CUMALLAVE0", {"CNSCUMA"}, true);
}

thread_local CumaTable CUMA;
namespace {
const bool registered_cuma = data::register_table([]() -> rt::Table& { return CUMA; });
}
