/*
 * Binds the MGL columns to a per-thread record; LLAVE1 is not unique, so one employee can have
 * several messages.
 */
#include "data/tables/mgl.h"

#include "data/schema.h"

MglTable::MglTable() : rt::Table("MGL") {
    bind("EMPLEADO", EMPLEADO);
    bind("NOMBRE", NOMBRE);
    bind("MENSAJE", MENSAJE);
    LLAVE1 = add_key("LLAVE1", {"EMPLEADO"}, false);
}

thread_local MglTable MGL;
namespace {
const bool registered_mgl = data::register_table([]() -> rt::Table& { return MGL; });
}
