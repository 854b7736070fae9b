/*
 * Binds the variable values of each record and declares two orders for reading them.
 */
#include "data/tables/vgsd.h"

#include "data/schema.h"

VgsdTable::VgsdTable() : rt::Table("VGSD") {
    bind("USO", USO);
    bind("IDENTIFICADOR", IDENTIFICADOR);
    bind("IDVARIABLE", IDVARIABLE);
    bind("DATO", DATO);
    bind("COMPLEMENTO", COMPLEMENTO);
    VGSDIDENTIFICADOR = add_key("VGSDIDENTIFICADOR", {"USO", "IDENTIFICADOR", "IDVARIABLE"}, true);
    // Same three columns as the key above, turned round to go from one variable to its
    // identifiers.
    VGSDIDVARIABLE = add_key("VGSDIDVARIABLE", {"USO", "IDVARIABLE", "IDENTIFICADOR"}, true);
}

thread_local VgsdTable VGSD;
namespace {
const bool registered_vgsd = data::register_table([]() -> rt::Table& { return VGSD; });
}
