/*
 * Maps the dimensions of an account, a table made of its key columns alone.
 */
#include "data/tables/cui.h"

#include "data/schema.h"

CuiTable::CuiTable() : rt::Table("CUI") {
    bind("COMPANIA", COMPANIA);
    bind("CUENTA", CUENTA);
    bind("INDICE", INDICE);
    // INDICE closes the key, so an account with three dimensions has three rows.
    CUILLAVE = add_key("CUILLAVE", {"COMPANIA", "CUENTA", "INDICE"}, true);
}

thread_local CuiTable CUI;
namespace {
const bool registered_cui = data::register_table([]() -> rt::Table& { return CUI; });
}
