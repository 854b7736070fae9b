/*
 * Maps the departments by code and registers the table.
 */
#include "data/tables/dep.h"

#include "data/schema.h"

DepTable::DepTable() : rt::Table("DEP") {
    bind("DPTO", DPTO);
    bind("NOMBRE", NOMBRE);
    bind("PAIS", PAIS);
    // PAIS stays outside the key, so a lookup takes the department code alone.
    DEPLLAVE = add_key("DEPLLAVE", {"DPTO"}, true);
}

thread_local DepTable DEP;
namespace {
const bool registered_dep = data::register_table([]() -> rt::Table& { return DEP; });
}
