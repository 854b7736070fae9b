/*
 * Binds RolTable to its columns and two keys and registers the per-thread record.
 */
#include "data/tables/rol.h"

#include "data/schema.h"

RolTable::RolTable() : rt::Table("ROL") {
    bind("ROL", ROL);
    bind("APLICACION", APLICACION);
    bind("PROCESO", PROCESO);
    bind("A_ADI", A_ADI);
    bind("A_MOD", A_MOD);
    bind("A_BOR", A_BOR);
    bind("A_VERONLY", A_VERONLY);
    ROLLLAVE = add_key("ROLLLAVE", {"ROL", "APLICACION", "PROCESO"}, true);
    // The same three columns as ROLLLAVE with the role last: it finds the roles that hold a given
    // procedure.
    ROLPROCESO = add_key("ROLPROCESO", {"APLICACION", "PROCESO", "ROL"}, true);
}

thread_local RolTable ROL;
namespace {
const bool registered_rol = data::register_table([]() -> rt::Table& { return ROL; });
}
