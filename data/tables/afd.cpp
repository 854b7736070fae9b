/*
 * Declares AFD and registers it at load; the unique key takes both codes, so either may repeat
 * alone.
 */
#include "data/tables/afd.h"

#include "data/schema.h"

AfdTable::AfdTable() : rt::Table("AFD") {
    bind("CODIGO1", CODIGO1);
    bind("CODIGO2", CODIGO2);
    bind("DESCRIPCION", DESCRIPCION);
    AFDLLAVE = add_key("AFDLLAVE", {"CODIGO1", "CODIGO2"}, true);
}

thread_local AfdTable AFD;
namespace {
const bool registered_afd = data::register_table([]() -> rt::Table& { return AFD; });
}
