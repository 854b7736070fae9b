/*
 * Binds the MND columns to a per-thread record, with a unique key that allows one row per MONEDA.
 */
#include "data/tables/mnd.h"

#include "data/schema.h"

MndTable::MndTable() : rt::Table("MND") {
    bind("MONEDA", MONEDA);
    bind("DESCRIPCION", DESCRIPCION);
    MNDLLAVE = add_key("MNDLLAVE", {"MONEDA"}, true);
}

thread_local MndTable MND;
namespace {
const bool registered_mnd = data::register_table([]() -> rt::Table& { return MND; });
}
