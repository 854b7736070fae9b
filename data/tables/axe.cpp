/*
 * Binds the granted aids and registers the table with two ways in, by employee or by aid number.
 */
#include "data/tables/axe.h"

#include "data/schema.h"

AxeTable::AxeTable() : rt::Table("AXE") {
    bind("EMPLEADO", EMPLEADO);
    bind("N_AUXILIO", N_AUXILIO);
    bind("AUXILIO", AUXILIO);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("MONTO", MONTO);
    bind("ACUMULADO", ACUMULADO);
    bind("CUOTA", CUOTA);
    AXELLAVE = add_key("AXELLAVE", {"EMPLEADO", "N_AUXILIO", "AUXILIO"}, true);
    // Not unique: the number alone can match several rows, so a search by it must be ready for
    // more than one.
    AXELLAVE_N = add_key("AXELLAVE_N", {"N_AUXILIO"}, false);
}

thread_local AxeTable AXE;
namespace {
const bool registered_axe = data::register_table([]() -> rt::Table& { return AXE; });
}
