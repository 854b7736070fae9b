/*
 * Binds FNC to a per-thread record, keyed by the fund code alone, and registers it at start-up.
 */
#include "data/tables/fnc.h"

#include "data/schema.h"

FncTable::FncTable() : rt::Table("FNC") {
    bind("FONDO", FONDO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("NIT", NIT);
    FNCLLAVE = add_key("FNCLLAVE", {"FONDO"}, true);
}

thread_local FncTable FNC;
namespace {
const bool registered_fnc = data::register_table([]() -> rt::Table& { return FNC; });
}
