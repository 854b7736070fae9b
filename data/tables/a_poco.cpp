/*
 * Declares A_POCO's columns and its key, and registers an accessor at load that hands the schema
 * code the calling thread's instance.
 */
#include "data/tables/a_poco.h"

#include "data/schema.h"

APocoTable::APocoTable() : rt::Table("A_POCO") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ARTICULO", ARTICULO);
    bind("TIPO", TIPO);
    bind("CANTIDAD_BASE", CANTIDAD_BASE);
    POCOLLAVE = add_key("POCOLLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO"}, true);
}

thread_local APocoTable A_POCO;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return A_POCO; });
}
