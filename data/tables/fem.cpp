/*
 * Binds FEM to a per-thread record and registers it.
 */
#include "data/tables/fem.h"

#include "data/schema.h"

FemTable::FemTable() : rt::Table("FEM") {
    bind_identity("CNSFEM", CNSFEM);
    bind("EMPLEADO", EMPLEADO);
    bind("FONDO", FONDO);
    FEMLLAVE0 = add_key("FEMLLAVE0", {"CNSFEM"}, true);
    // Lets an employee have several funds, but each fund once.
    FEMLLAVE = add_key("FEMLLAVE", {"EMPLEADO", "FONDO"}, true);
}

thread_local FemTable FEM;
namespace {
const bool registered_fem = data::register_table([]() -> rt::Table& { return FEM; });
}
