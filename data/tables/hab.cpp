/*
 * Binds HAB to a per-thread record and registers it; only the code is unique, not the description.
 */
#include "data/tables/hab.h"

#include "data/schema.h"

HabTable::HabTable() : rt::Table("HAB") {
    bind("HABILIDAD", HABILIDAD);
    bind("DESCRIPCION", DESCRIPCION);
    HABLLAVE = add_key("HABLLAVE", {"HABILIDAD"}, true);
}

thread_local HabTable HAB;
namespace {
const bool registered_hab = data::register_table([]() -> rt::Table& { return HAB; });
}
